/*
 * Unit tests for ServiceZarvinDebug, which stores debug flags and endpoint values in ToolsStorage
 * and keeps the endpoint values protected. It also pushes the slow-request settings into
 * CompactLogInterceptor's static fields and toggles a file log output. Each test starts from an
 * empty preferences file and log file with a fresh container, logger and storage, and runs on a
 * VirtualClock so deferred logger work can be advanced by hand. storageLines collects the lines
 * ToolsStorage logs, which lets tests count reads and check that no plain endpoint value appears
 * in them.
 */
#include "app/libs/zarvin_core/services/service_zarvin_debug.h"

#include <gtest/gtest.h>

#include <QFile>
#include <functional>

#include "await.h"
#include "platform/data_protection.h"
#include "platform/preferences_store.h"
#include "support/app/app_support.h"
#include "support/app/di.h"
#include "support/libs/logger/logger.h"
#include "support/libs/logger/logger_setup.h"
#include "support/libs/rest/compact_log_interceptor.h"
#include "support/tools/tools_storage.h"
#include "virtual_clock.h"

using namespace std::chrono_literals;

// Lets googletest print QString values in failure messages as quoted UTF-8 text.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace {

class ServiceZarvinDebugTest : public ::testing::Test {
protected:
    void SetUp() override {
        di.reset();
        // Removing both files makes every key start absent and the file log start empty, whatever
        // an earlier test left.
        QFile::remove(PreferencesStore::defaultFilePath());
        QFile::remove(LimitedFileOutput::defaultPath());
        registerLogger(false);
        di.registerLazySingleton<ToolsStorage>([] { return std::make_shared<ToolsStorage>(); });
        // AppSupport::init is awaited so its setup has finished before any test touches storage.
        awaitTask(AppSupport::init());
        // Stale values that every update must overwrite.
        CompactLogInterceptor::slowRequestDelayMs = 777;
        CompactLogInterceptor::slowRequestUrlPart = QStringLiteral("stale");
    }
    void TearDown() override {
        clock.advance(10s);  // let a logger switch finish its re-log
        // Queued file writes are flushed before the container goes.
        LimitedFileOutput::waitForWrites();
        di.reset();
        // The interceptor fields are static and outlive the fixture, so they are zeroed here to
        // keep them from reaching later tests.
        CompactLogInterceptor::slowRequestDelayMs = 0;
        CompactLogInterceptor::slowRequestUrlPart.clear();
    }

    std::shared_ptr<ToolsStorage> storage() { return di.get<ToolsStorage>(); }

    // Collects console lines that ToolsStorage logs; tests compare counts before and after a read
    // to learn whether that read was logged.
    QStringList storageLines() const {
        QStringList lines;
        for (const OutputEntry& entry : di.get<LimitedConsoleOutput>()->getCash()) {
            if (entry.entry.message.startsWith(QStringLiteral("ToolsStorage "))) lines << entry.entry.message;
        }
        return lines;
    }

    VirtualClock clock;
    ServiceZarvinDebug debug;
};

}  // namespace

TEST_F(ServiceZarvinDebugTest, InstallationSourceLockHidesTheStoredFlagUntilReleased) {
    // isDebugEnabled reads false while the instance is locked, even with the stored flag true, and
    // setDebugEnabled still writes through to storage. After setUseInstallationSource the stored
    // flag shows and each toggle is seen at once.
    storage()->putBool(ServiceZarvinDebug::keyDebugEnabled, true);
    EXPECT_FALSE(debug.isDebugEnabled());
    debug.setDebugEnabled(true);  // stored, still hidden
    EXPECT_TRUE(storage()->getBool(ServiceZarvinDebug::keyDebugEnabled));
    EXPECT_FALSE(debug.isDebugEnabled());

    debug.setUseInstallationSource();
    EXPECT_TRUE(debug.isDebugEnabled());
    debug.setDebugEnabled(false);
    EXPECT_FALSE(debug.isDebugEnabled());
    debug.setDebugEnabled(true);
    EXPECT_TRUE(debug.isDebugEnabled());

    // A new instance starts locked again.
    EXPECT_FALSE(ServiceZarvinDebug().isDebugEnabled());
}

TEST_F(ServiceZarvinDebugTest, EveryKeyHasItsDefaultAndRoundTrips) {
    // The installation source is unlocked first so the debug flag reads its stored value. Each row
    // gives a key, its getter and setter, the value read when the key is absent, a value to store,
    // and whether one read logs a ToolsStorage line; only the debug-enabled read goes unlogged.
    debug.setUseInstallationSource();
    using Get = std::function<QString()>;
    using Put = std::function<void(const QString&)>;
    auto flag = [](bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); };
    auto asFlag = [](const QString& text) { return text == QStringLiteral("true"); };
    struct Case {
        QString key;
        Get get;
        Put put;
        QString absent, value;
        bool readLogged;
    } cases[] = {
        {ServiceZarvinDebug::keyDebugEnabled, [&] { return flag(debug.isDebugEnabled()); },
         [&](const QString& v) { debug.setDebugEnabled(asFlag(v)); }, "false", "true", false},
        {ServiceZarvinDebug::keyUseDefaultConfig, [&] { return flag(debug.isUseDefaultConfig()); },
         [&](const QString& v) { debug.setUseDefaultConfig(asFlag(v)); }, "false", "true", true},
        {ServiceZarvinDebug::keySlowRequests, [&] { return flag(debug.isSlowRequests()); },
         [&](const QString& v) { debug.setSlowRequests(asFlag(v)); }, "false", "true", true},
        {ServiceZarvinDebug::keySlowRequestsUrl, [&] { return debug.getSlowRequestsUrl(); },
         [&](const QString& v) { debug.setSlowRequestsUrl(v); }, "", "orders", true},
        {ServiceZarvinDebug::keySlowRequestsMs, [&] { return debug.getSlowRequestsMs(); },
         [&](const QString& v) { debug.setSlowRequestsMs(v); }, "", "1.5", true},
        {ServiceZarvinDebug::keyDebugUrl, [&] { return debug.getDebugUrl(); },
         [&](const QString& v) { debug.setDebugUrl(v); }, "", "https://config.example/v1?id=7", true},
        {ServiceZarvinDebug::keyDebugSecret, [&] { return debug.getDebugSecret(); },
         [&](const QString& v) { debug.setDebugSecret(v); }, "", "Bearer s3cr3t", true},
    };
    // Each case reads the absent value, stores the value, writes the absent value back and then
    // stores the value again, so the file check below finds every key present.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key.toStdString());
        const qsizetype before = storageLines().size();
        EXPECT_EQ(c.get(), c.absent);
        // The growth in storage lines shows whether that single read was logged.
        EXPECT_EQ(storageLines().size() - before, c.readLogged ? 1 : 0);
        c.put(c.value);
        EXPECT_EQ(c.get(), c.value);
        c.put(c.absent);
        EXPECT_EQ(c.get(), c.absent);
        c.put(c.value);
    }
    // Every value went to the file under the key of the table.
    const auto file = PreferencesStore::open();
    for (const auto& c : cases) EXPECT_TRUE(file->contains(c.key)) << c.key.toStdString();
}

TEST_F(ServiceZarvinDebugTest, EndpointValuesAreStoredProtected) {
    // Endpoint values are stored protected: the file holds a non-empty string with neither the
    // secret nor the host in it, and DataProtection::unprotect gives back the original.
    const QString url = QStringLiteral("https://config.example/v1?id=7");
    const QString secret = QStringLiteral("Bearer s3cr3t");
    debug.setDebugUrl(url);
    debug.setDebugSecret(secret);

    const auto file = PreferencesStore::open();
    for (const auto& [key, plain] : {std::pair{ServiceZarvinDebug::keyDebugUrl, url},
                                     std::pair{ServiceZarvinDebug::keyDebugSecret, secret}}) {
        const QString stored = file->getString(key).value_or(QString());
        EXPECT_FALSE(stored.isEmpty());
        EXPECT_FALSE(stored.contains(QStringLiteral("s3cr3t")) ||
                     stored.contains(QStringLiteral("config.example")))
            << stored.toStdString();
        EXPECT_EQ(DataProtection::unprotect(stored), plain);
    }
    // No ToolsStorage log line carries the plain values either.
    EXPECT_TRUE(storageLines().filter(QStringLiteral("s3cr3t")).isEmpty());
    EXPECT_TRUE(storageLines().filter(QStringLiteral("config.example")).isEmpty());

    // removeDebugEndpoint deletes both keys from the file, after which the URL reads as empty.
    debug.removeDebugEndpoint();
    EXPECT_FALSE(PreferencesStore::open()->contains(ServiceZarvinDebug::keyDebugUrl));
    EXPECT_FALSE(PreferencesStore::open()->contains(ServiceZarvinDebug::keyDebugSecret));
    EXPECT_EQ(debug.getDebugUrl(), QString());
}

TEST_F(ServiceZarvinDebugTest, AnUnreadableProtectedValueReadsAsEmpty) {
    // Any stored endpoint value that cannot be unprotected reads as an empty string instead of
    // failing.
    debug.setDebugUrl(QStringLiteral("https://config.example"));
    QString damaged = storage()->getString(ServiceZarvinDebug::keyDebugUrl);
    // Swaps the third character from the end between 'A' and 'B', so the sealed text always
    // differs by one character.
    damaged[damaged.size() - 3] = damaged[damaged.size() - 3] == QLatin1Char('A') ? 'B' : 'A';
    // The cases are the plain text, strings that do not form a complete protected value, and the
    // tampered one; each goes into both keys.
    const QString cases[] = {QStringLiteral("https://config.example"), QStringLiteral("dp1:"),
                             QStringLiteral("dp1:%%%"), damaged};
    for (const QString& raw : cases) {
        SCOPED_TRACE(raw.toStdString());
        storage()->putString(ServiceZarvinDebug::keyDebugUrl, raw);
        storage()->putString(ServiceZarvinDebug::keyDebugSecret, raw);
        EXPECT_EQ(debug.getDebugUrl(), QString());
        EXPECT_EQ(debug.getDebugSecret(), QString());
    }

    // Sealed under a key that is gone.
    debug.setDebugSecret(QStringLiteral("s3cr3t"));
    // Deleting the key file leaves a value sealed under a key that no longer exists, which then
    // reads as empty.
    ASSERT_TRUE(QFile::remove(DataProtection::keyFilePath()));
    EXPECT_EQ(debug.getDebugSecret(), QString());
}

TEST_F(ServiceZarvinDebugTest, SlowRequestTable) {
    // updateSlowRequests reads the three stored keys. It sets the interceptor's delay and URL part
    // only when the flag is on, the URL part is non-empty and the milliseconds parse as a positive
    // integer, and otherwise writes 0 and an empty part. The rows show that decimals, negatives,
    // zero, text, an empty string and 99999999999 are all rejected, and that the URL part keeps
    // its case.
    struct Case {
        bool on;
        QString url, ms;
        int delay;
        QString part;
    } cases[] = {
        {true, "orders", "1500", 1500, "orders"},
        {true, "Orders/Pay", "1", 1, "Orders/Pay"},
        {false, "orders", "1500", 0, ""},
        {true, "", "1500", 0, ""},
        {true, "orders", "0", 0, ""},
        {true, "orders", "abc", 0, ""},
        {true, "orders", "-5", 0, ""},
        {true, "orders", "1.5", 0, ""},
        {true, "orders", "", 0, ""},
        {true, "orders", "99999999999", 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.on << " [" << c.url.toStdString() << "] [" << c.ms.toStdString() << "]");
        // The stale values are reseeded for every row, so each row proves the update overwrote
        // both fields.
        CompactLogInterceptor::slowRequestDelayMs = 777;
        CompactLogInterceptor::slowRequestUrlPart = QStringLiteral("stale");
        storage()->putBool(ServiceZarvinDebug::keySlowRequests, c.on);
        storage()->putString(ServiceZarvinDebug::keySlowRequestsUrl, c.url);
        storage()->putString(ServiceZarvinDebug::keySlowRequestsMs, c.ms);
        debug.updateSlowRequests();
        EXPECT_EQ(CompactLogInterceptor::slowRequestDelayMs, c.delay);
        EXPECT_EQ(CompactLogInterceptor::slowRequestUrlPart, c.part);
    }
}

TEST_F(ServiceZarvinDebugTest, EverySlowRequestSetterUpdatesTheInterceptor) {
    // Each setter recomputes the interceptor from all three stored keys. The delay appears only
    // once the last missing piece is set, and it goes back to 0 as soon as one piece becomes
    // invalid.
    debug.setSlowRequests(true);
    EXPECT_EQ(CompactLogInterceptor::slowRequestDelayMs, 0);  // no address part yet
    debug.setSlowRequestsUrl(QStringLiteral("orders"));
    EXPECT_EQ(CompactLogInterceptor::slowRequestDelayMs, 0);
    debug.setSlowRequestsMs(QStringLiteral("1500"));
    EXPECT_EQ(CompactLogInterceptor::slowRequestDelayMs, 1500);
    EXPECT_EQ(CompactLogInterceptor::slowRequestUrlPart, QStringLiteral("orders"));

    debug.setSlowRequests(false);
    EXPECT_EQ(CompactLogInterceptor::slowRequestDelayMs, 0);
    EXPECT_EQ(CompactLogInterceptor::slowRequestUrlPart, QString());
    debug.setSlowRequests(true);
    EXPECT_EQ(CompactLogInterceptor::slowRequestDelayMs, 1500);
    debug.setSlowRequestsUrl(QString());
    // Clearing the URL part alone brings the delay back to 0 although the flag and milliseconds
    // are still valid.
    EXPECT_EQ(CompactLogInterceptor::slowRequestDelayMs, 0);
    debug.setSlowRequestsUrl(QStringLiteral("pay"));
    EXPECT_EQ(CompactLogInterceptor::slowRequestUrlPart, QStringLiteral("pay"));
    debug.setSlowRequestsMs(QStringLiteral("-3"));
    EXPECT_EQ(CompactLogInterceptor::slowRequestDelayMs, 0);
    EXPECT_EQ(CompactLogInterceptor::slowRequestUrlPart, QString());
}

TEST_F(ServiceZarvinDebugTest, SavedLogsInFileTogglesAndTheFileOutputFollows) {
    // The flag read is not logged, and LimitedFileOutput is registered in the container only while
    // the flag is on.
    EXPECT_FALSE(debug.isSavedLogsInFile());
    EXPECT_TRUE(storageLines().filter(ServiceZarvinDebug::keyCachedLogsInFile).isEmpty());  // read unlogged
    EXPECT_FALSE(di.isRegistered<LimitedFileOutput>());

    debug.switchSavedLogsInFile();
    EXPECT_TRUE(debug.isSavedLogsInFile());
    EXPECT_TRUE(di.isRegistered<LimitedFileOutput>());
    // Advancing the clock lets the logger switch finish before the test writes its own line.
    clock.advance(10s);
    logI(QStringLiteral("written to the file"));
    // Writes are flushed so the file can be read back here.
    LimitedFileOutput::waitForWrites();
    QFile file(LimitedFileOutput::defaultPath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("written to the file"));

    debug.switchSavedLogsInFile();
    EXPECT_FALSE(debug.isSavedLogsInFile());
    EXPECT_FALSE(di.isRegistered<LimitedFileOutput>());
    // The flag must be stored as false, not removed: value_or(true) makes a missing key fail this
    // check.
    EXPECT_FALSE(PreferencesStore::open()->getBool(ServiceZarvinDebug::keyCachedLogsInFile).value_or(true));
}

/*
 * Checks the logger's line format, caller prefixes, levels and error text, the hide list, and
 * caller-name rewriting. Each LoggerTest registers a Logger singleton in the global di, built from
 * an accept-all filter, SupportPrinter and a Capture output that keeps every OutputEntry.
 * VirtualClock supplies the wall time that the printer formats. The time zone is fixed once for
 * the suite, so printed local times are three hours ahead of the UTC values that wallTime builds.
 * The table tests run their cases through parameterised suites whose case names become test names.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "support/app/di.h"
#include "support/libs/logger/logger.h"
#include "support/libs/logger/logger_core.h"
#include "virtual_clock.h"

using namespace std::chrono;

// Readable failure messages.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace {

// Capture keeps both the structured entry and its printed lines, so tests can check either one.
struct Capture : LogOutput {
    std::vector<OutputEntry> entries;
    void output(const OutputEntry& entry) override { entries.push_back(entry); }
    // Returns an empty QString when nothing was logged, so a failed check shows a mismatch instead
    // of reading past an empty vector.
    QString lastMessage() const { return entries.empty() ? QString() : entries.back().entry.message; }
};

// Local time three hours ahead of UTC, whatever the machine's zone.
Clock::WallTime wallTime(int hour, int minute, int second, int micros) {
    // 2024-03-05 00:00:00 UTC
    const auto midnight = Clock::WallTime(seconds(1709596800));
    // The microseconds part decides whether the printer shows three or six fractional digits.
    return midnight + hours(hour) + minutes(minute) + seconds(second) + microseconds(micros);
}

class LoggerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // In a POSIX TZ string the offset is what is added to local time to get UTC, so -3 means
        // three hours ahead; tzset makes the C library read it again.
        setenv("TZ", "MSK-3", 1);
        tzset();
    }
    void SetUp() override {
        // di is global state, so it is reset here before registering and again in TearDown; this
        // keeps one test's logger out of the next.
        di.reset();
        capture = std::make_shared<Capture>();
        di.registerSingleton<Logger>(
            std::make_shared<Logger>(std::make_shared<LogFilterAll>(), std::make_shared<SupportPrinter>(),
                                     std::vector<std::shared_ptr<LogOutput>>{capture}));
        // The hide list is static and shared, so it is cleared at both the start and end of each
        // test.
        LoggerTools::hideLogsWithThisText.clear();
    }
    void TearDown() override {
        LoggerTools::hideLogsWithThisText.clear();
        di.reset();
    }

    VirtualClock clock;
    std::shared_ptr<Capture> capture;
};

struct LineCase {
    const char* name;
    LogLevel level;
    int micros;  // within the second
    std::optional<QString> error;
    QString expected;
};

class PrinterTable : public LoggerTest, public ::testing::WithParamInterface<LineCase> {};

// A fraction that is a whole number of milliseconds prints three digits and any other prints six:
// 123000 micros prints .123 and 1 micro prints .000001. When an error is given, even an empty one,
// the line ends with two blanks, ERROR: and the error text.
TEST_P(PrinterTable, PrintsOneLine) {
    const LineCase& c = GetParam();
    clock.setWallTime(wallTime(11, 7, 9, c.micros));
    di.get<Logger>()->log(c.level, QStringLiteral("сообщение"), c.error);
    ASSERT_EQ(capture->entries.size(), 1u);
    EXPECT_EQ(capture->entries[0].lines, QStringList{c.expected});
    // The entry keeps the exact clock time, independent of how many digits were printed.
    EXPECT_EQ(capture->entries[0].entry.time, wallTime(11, 7, 9, c.micros));
}

INSTANTIATE_TEST_SUITE_P(
    Lines, PrinterTable,
    ::testing::Values(
        LineCase{"millisecondsOnly", LogLevel::info, 123000, {}, "2024-03-05 14:07:09.123 [I] сообщение"},
        LineCase{"microseconds", LogLevel::debug, 123456, {}, "2024-03-05 14:07:09.123456 [D] сообщение"},
        LineCase{"oneMicrosecond", LogLevel::trace, 1, {}, "2024-03-05 14:07:09.000001 [T] сообщение"},
        LineCase{"wholeSecond", LogLevel::warning, 0, {}, "2024-03-05 14:07:09.000 [W] сообщение"},
        LineCase{"error", LogLevel::error, 5000, QStringLiteral("boom"),
                 "2024-03-05 14:07:09.005 [E] сообщение  ERROR: boom"},
        LineCase{"emptyErrorStillShown", LogLevel::error, 5000, QString(),
                 "2024-03-05 14:07:09.005 [E] сообщение  ERROR: "},
        LineCase{"fatal", LogLevel::fatal, 999999, {}, "2024-03-05 14:07:09.999999 [FATAL] сообщение"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LoggerTest, DateRollsOverInLocalTime) {
    // 21:30 UTC plus three hours passes local midnight, so the printed date moves to the next day.
    clock.setWallTime(wallTime(21, 30, 0, 0));  // 00:30 on the next day, local
    di.get<Logger>()->info(QStringLiteral("x"));
    EXPECT_EQ(capture->entries.back().lines.front(), "2024-03-06 00:30:00.000 [I] x");
}

// Callers for the prefix.
namespace shop {
// Members inside a named namespace show how the namespace, class, method and each enclosing lambda
// join with dots in the prefix.
struct ServiceRabbit {
    void startListen(int) { logD(QStringLiteral("start")); }
    void withLambda() {
        auto send = [] { logI(QStringLiteral("inside")); };
        send();
    }
    void withNestedLambda() {
        [] { [](int) { logW(QStringLiteral("deep")); }(1); }();
    }
    // An exception passed as the error contributes its what() text.
    void failing() const { logE(QStringLiteral("failed"), std::runtime_error("no route")); }
};
}  // namespace shop

void freeFunction() {
    logD(QStringLiteral("free"));
}

TEST_F(LoggerTest, PrefixNamesTheCaller) {
    shop::ServiceRabbit service;
    service.startListen(1);
    EXPECT_EQ(capture->lastMessage(), "[shop.ServiceRabbit.startListen] start");
    service.withLambda();
    EXPECT_EQ(capture->lastMessage(), "[shop.ServiceRabbit.withLambda.<lambda>] inside");
    service.withNestedLambda();
    EXPECT_EQ(capture->lastMessage(), "[shop.ServiceRabbit.withNestedLambda.<lambda>.<lambda>] deep");
    // A free function has no class part, so the prefix is just its name.
    freeFunction();
    EXPECT_EQ(capture->lastMessage(), "[freeFunction] free");
    service.failing();
    EXPECT_EQ(capture->lastMessage(), "[shop.ServiceRabbit.failing] failed");
    EXPECT_EQ(capture->entries.back().entry.error, QStringLiteral("no route"));
    EXPECT_EQ(capture->entries.back().entry.level, LogLevel::error);
}

TEST_F(LoggerTest, LevelsAndErrorsOfThePlainCalls) {
    logT("t");
    logD("d");
    logI("i");
    logW("w");
    logE("e");
    logE("e", QStringLiteral("text"));
    logE("e", std::make_exception_ptr(std::runtime_error("ptr")));
    logE("e", QString());
    logE("e", std::runtime_error(""));
    di.get<Logger>()->error(QStringLiteral("e"), QString());
    // Ten calls produce ten entries; the levels table checks the first seven of them.
    ASSERT_EQ(capture->entries.size(), 10u);
    const std::vector<LogLevel> levels{LogLevel::trace, LogLevel::debug, LogLevel::info, LogLevel::warning,
                                       LogLevel::error, LogLevel::error, LogLevel::error};
    for (size_t i = 0; i < levels.size(); ++i) EXPECT_EQ(capture->entries[i].entry.level, levels[i]) << i;
    // logE with only a message leaves error unset, and then no ERROR part is printed.
    EXPECT_FALSE(capture->entries[4].entry.error.has_value());  // nothing after the message
    EXPECT_FALSE(capture->entries[4].lines.front().contains("ERROR"));
    EXPECT_EQ(capture->entries[5].entry.error, QStringLiteral("text"));
    EXPECT_EQ(capture->entries[6].entry.error, QStringLiteral("ptr"));
    // Inside a gtest body, the caller name is the generated test class followed by TestBody.
    EXPECT_TRUE(
        capture->entries[6].lines.front().endsWith("[E] [LoggerTest_LevelsAndErrorsOfThePlainCalls_Test."
                                                   "TestBody] e  ERROR: ptr"));
    // A given error is shown even when empty, by the plain call as by the logger itself.
    for (size_t i = 7; i < 10; ++i) {
        EXPECT_EQ(capture->entries[i].entry.error, QString()) << i;
        EXPECT_TRUE(capture->entries[i].lines.front().endsWith(" e  ERROR: ")) << i;
    }
}

TEST_F(LoggerTest, TaggedAndDirectLinesHaveNoCaller) {
    // TaggedLogger joins the tag and the text with a blank and adds no caller prefix.
    TaggedLogger::info("ToolsStorage", "put key");
    EXPECT_EQ(capture->lastMessage(), "ToolsStorage put key");
    EXPECT_EQ(capture->entries.back().entry.level, LogLevel::info);
    TaggedLogger::error("ToolsStorage", "failed");
    EXPECT_EQ(capture->lastMessage(), "ToolsStorage failed");
    EXPECT_EQ(capture->entries.back().entry.level, LogLevel::error);
    // logWithoutCaller keeps the message as given and stores the error separately.
    logWithoutCaller(LogLevel::error, "Unhandled error: x", QStringLiteral("stack"));
    EXPECT_EQ(capture->lastMessage(), "Unhandled error: x");
    EXPECT_EQ(capture->entries.back().entry.error, QStringLiteral("stack"));
}

TEST_F(LoggerTest, HideListReplacesMatchingMessages) {
    // Matching ignores case, and a matching message is replaced whole by fixed text that names the
    // list entry as it was written.
    LoggerTools::hideLogsWithThisText = {"secret", "Token"};
    logD("has SeCrEt inside");
    EXPECT_EQ(capture->lastMessage(),
              "[LoggerTest_HideListReplacesMatchingMessages_Test.TestBody] "
              "HIDED BY LoggerTools.collapseLogsWithThisText key[secret]");
    logD("a token and a secret");  // the first entry of the list that matches wins
    EXPECT_TRUE(capture->lastMessage().endsWith("key[secret]"));
    TaggedLogger::info("TOKEN", "x");  // the tag is part of the checked text
    EXPECT_EQ(capture->lastMessage(), "HIDED BY LoggerTools.collapseLogsWithThisText key[Token]");
    logD("plain");
    EXPECT_TRUE(capture->lastMessage().endsWith("] plain"));
    // modifyLogMessage leaves text that matches no hide-list entry untouched, including its line
    // breaks.
    EXPECT_EQ(LoggerTools::modifyLogMessage("line\nwith break"), "line\nwith break");
}

// After di.reset no Logger is registered, so these calls must return quietly.
TEST(LoggerWithoutLogger, CallsDoNotCrash) {
    di.reset();
    logD("nobody listens");
    TaggedLogger::error("tag", "nobody");
    SUCCEED();
}

// Each case name becomes part of a test name, so it must contain only letters, digits or
// underscores.
struct CallerCase {
    const char* name;
    const char* functionName;
    QString expected;
};

class CallerNameTable : public ::testing::TestWithParam<CallerCase> {};

// callerName turns a compiler signature into the dotted prefix. It drops the return type,
// parameters, qualifiers and template-instance notes, removes anonymous namespaces, and turns each
// compiler's lambda form into <lambda>.
TEST_P(CallerNameTable, Rewrites) {
    EXPECT_EQ(LoggerTools::callerName(GetParam().functionName), GetParam().expected);
}

// blankInClassArgsCuts shows that the name is cut at a blank, so a blank inside template arguments
// ends the result there; the last case requires long results to stop after a fixed number of
// characters.
INSTANTIATE_TEST_SUITE_P(
    Names, CallerNameTable,
    ::testing::Values(
        CallerCase{"method", "void ServiceRabbit::startListen(int)", "ServiceRabbit.startListen"},
        CallerCase{"lambda", "ServiceRabbit::startListen(int)::<lambda()>",
                   "ServiceRabbit.startListen.<lambda>"},
        CallerCase{"lambdaElidedParams", "ServiceRabbit::startListen(...)::<lambda()>",
                   "ServiceRabbit.startListen.<lambda>"},
        CallerCase{"lambdaWithParams", "Foo::bar()::<lambda(const QString&, int)>::<lambda()>",
                   "Foo.bar.<lambda>.<lambda>"},
        CallerCase{"templateReturnAndConst", "QCoro::Task<void> ServiceRabbit::start(const QString&) const",
                   "ServiceRabbit.start"},
        CallerCase{"staticNested", "static std::vector<std::pair<int, int> > ns::Foo::bar()", "ns.Foo.bar"},
        CallerCase{"pointerReturn", "const char* Foo::name() const &&", "Foo.name"},
        CallerCase{"freeFunction", "int main(int, char**)", "main"},
        CallerCase{"anonymousNamespace", "void {anonymous}::helper()", "helper"},
        CallerCase{"templateInstance", "void Box<T>::put(T) [with T = int]", "Box<T>.put"},
        CallerCase{"clangLambda",
                   "auto ServiceRabbit::startListen(int)::(anonymous class)::operator()() const",
                   "ServiceRabbit.startListen.<lambda>"},
        CallerCase{"clangNestedLambda",
                   "auto Foo::bar()::(anonymous class)::operator()(int) const::(anonymous "
                   "class)::operator()() const",
                   "Foo.bar.<lambda>.<lambda>"},
        CallerCase{"clangAnonymousNamespace", "void (anonymous namespace)::helper()", "helper"},
        CallerCase{"clangTemplateInstance", "void Box<T>::put(T) [T = int]", "Box<T>.put"},
        CallerCase{"clangLambdaAt", "auto Foo::bar()::(lambda at /src/foo.cpp:12:5)::operator()() const",
                   "Foo.bar.<lambda>"},
        CallerCase{"constructor", "Foo::Foo()", "Foo.Foo"},
        CallerCase{"operatorLess", "bool Foo::operator<(const Foo&) const", "Foo.operator<"},
        CallerCase{"callOperator", "void Foo::operator()()", "Foo.operator()"},
        CallerCase{"blankInClassArgsCuts", "void Foo<std::map<int, int> >::bar()", "Foo<std::map<int,"},
        CallerCase{"empty", "", ""},
        CallerCase{
            "longNameCutAt91",
            "void AVeryLongClassNameThatKeepsGoingAndGoingForeverAndEver::"
            "anEvenLongerMethodNameThatNobodyWouldEverType()",
            "AVeryLongClassNameThatKeepsGoingAndGoingForeverAndEver.anEvenLongerMethodNameThatNobodyWoul"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

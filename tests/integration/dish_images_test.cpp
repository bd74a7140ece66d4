#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include "app/libs/zarvin_core/services/service_zarvin_design.h"
#include "app/models/events.h"
#include "app/services/service_dish_images.h"
#include "await.h"
#include "edge_png.h"
#include "peers/fake_http_peer.h"
#include "support/app/di.h"
#include "support/libs/logger/logger_setup.h"
#include "support/tools/tools_event_bus.h"
#include "support/tools/tools_storage.h"

namespace {
const QColor kLeft = QColor(0x10, 0x20, 0x30, 0xFF);
const QColor kRight = QColor(0xA0, 0xB0, 0xC0, 0x80);

class DishImagesTest : public ::testing::Test {
protected:
    void SetUp() override {
        registerLogger(false);
        di.registerLazySingleton<ServiceZarvinDesign>([] { return std::make_shared<ServiceZarvinDesign>(); });
        di.registerLazySingleton<ToolsEventBus>([] { return std::make_shared<ToolsEventBus>(); });
        const QString folder = cacheDir.path();
        di.registerLazySingleton<ImageCacheManager>(
            [folder] { return std::make_shared<ImageCacheManager>(folder); });
        ASSERT_TRUE(peer.start());
        peer.answer("GET", "/dish.png", ScriptedAnswer::text(200, edgePng(kLeft, kRight), "image/png"));
        peer.answer("GET", "/other.png", ScriptedAnswer::text(200, edgePng(kRight, kLeft), "image/png"));
        subscription = di.get<ToolsEventBus>()->subscribe<EventDishImageLoaded>(
            [this](const EventDishImageLoaded& event) { events << event.url; });
    }
    void TearDown() override {
        ImageCacheManager::maxFileBytes = 20 * 1024 * 1024;
        subscription.reset();
        di.reset();
    }
    // The design's "background_dish"; the service reads it afresh at every call.
    void setMode(std::optional<QString> mode) {
        const_cast<DesignConfig&>(di.get<ServiceZarvinDesign>()->designConfig()).backgroundDish =
            std::move(mode);
    }
    QString url(const char* path) const { return peer.baseUrl() + QString::fromLatin1(path); }
    CachedImageFile fetch(const QString& address) { return awaitTask(service.getImageFile(address)); }

    QTemporaryDir cacheDir;
    FakeHttpPeer peer;
    ServiceDishImages service;
    std::shared_ptr<EventBusSubscriber<EventDishImageLoaded>> subscription;
    QStringList events;
};
}  // namespace

TEST_F(DishImagesTest, TheFirstFetchStoresTheEdgePixelAndPostsOneEvent) {
    for (const auto& [mode, expected] : {std::pair{"color_right", kRight}, std::pair{"color_left", kLeft}}) {
        SCOPED_TRACE(mode);
        setMode(QString::fromLatin1(mode));
        events.clear();
        peer.clearRequests();
        const QString dish = url(mode == std::string_view("color_right") ? "/dish.png" : "/dish.png?left");
        EXPECT_FALSE(service.getColor(dish));  // not fetched yet

        const CachedImageFile first = fetch(dish);
        EXPECT_FALSE(first.fromCache);
        EXPECT_EQ(service.getColor(dish), expected);
        EXPECT_EQ(events, QStringList{dish});

        const CachedImageFile second = fetch(dish);
        EXPECT_TRUE(second.fromCache);
        EXPECT_EQ(second.path, first.path);
        EXPECT_EQ(events, QStringList{dish});  // nothing more
        EXPECT_EQ(peer.requests().size(), 1);
        EXPECT_EQ(service.fetchesInProgress(), 0);
    }
}

TEST_F(DishImagesTest, ImagesAreFetchedWithTheImageTypesAndKeptUnderTheHashOfTheirAddress) {
    setMode(QStringLiteral("color_right"));
    const QString dish = url("/dish.png");
    const CachedImageFile file = fetch(dish);
    ASSERT_EQ(peer.requests().size(), 1);
    EXPECT_EQ(peer.requests().first().header("Accept"),
              "image/png,image/bmp,image/jpg,image/tiff,image/gif,image/jpeg,image/webp");
    EXPECT_EQ(file.path, cacheDir.path() + QLatin1Char('/') +
                             QCryptographicHash::hash(dish.toUtf8(), QCryptographicHash::Sha256).toHex());
    QFile stored(file.path);
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    EXPECT_EQ(stored.readAll(), edgePng(kLeft, kRight));
}

TEST_F(DishImagesTest, AChangedModeForgetsTheColoursUntilTheImagesAreFetchedAgain) {
    setMode(QStringLiteral("color_left"));
    const QString dish = url("/dish.png"), other = url("/other.png");
    fetch(dish);
    fetch(other);
    EXPECT_EQ(service.getColor(dish), kLeft);
    EXPECT_EQ(service.getColor(other), kRight);

    setMode(QStringLiteral("color_right"));
    EXPECT_FALSE(service.getColor(dish));
    EXPECT_FALSE(service.getColor(other));
    events.clear();
    fetch(dish);  // from the cache, read again with the new edge
    EXPECT_EQ(service.getColor(dish), kRight);
    EXPECT_EQ(events, QStringList{dish});
    EXPECT_EQ(peer.requests().size(), 2);

    // A mode without edge colours stores nothing.
    setMode(QStringLiteral("default"));
    events.clear();
    fetch(other);
    EXPECT_TRUE(events.isEmpty());
    setMode(QStringLiteral("color_right"));
    EXPECT_FALSE(service.getColor(other));
}

TEST_F(DishImagesTest, AColourTextModeColoursEveryDish) {
    const struct {
        std::optional<QString> mode;
        std::optional<QColor> color;
    } cases[] = {
        {std::nullopt, std::nullopt},
        {QString(), std::nullopt},
        {QStringLiteral("default"), std::nullopt},
        {QStringLiteral("#ff112233"), QColor(0x11, 0x22, 0x33)},
        {QStringLiteral("445566"), QColor(0x44, 0x55, 0x66)},
        {QStringLiteral("not a colour"), std::nullopt},
    };
    for (const auto& c : cases) {
        setMode(c.mode);
        for (const QString& dish : {url("/dish.png"), QString()}) {
            EXPECT_EQ(service.getColor(dish), c.color) << c.mode.value_or("none").toStdString();
        }
    }
}

TEST_F(DishImagesTest, RefusedAndFailedFetchesStoreNoColour) {
    setMode(QStringLiteral("color_right"));
    ImageCacheManager::maxFileBytes = 64;
    peer.answer("GET", "/big.png", ScriptedAnswer::text(200, edgePng(kLeft, kRight), "image/png"));
    peer.answer("GET", "/missing.png", ScriptedAnswer::text(404, "no", "text/plain"));
    peer.answer("GET", "/text.png", ScriptedAnswer::text(200, "plain text", "image/png"));
    ASSERT_GT(edgePng(kLeft, kRight).size(), 64);

    const QString refused[] = {QStringLiteral("ftp://127.0.0.1/dish.png"),
                               QStringLiteral("file:///etc/hostname"), QStringLiteral("dish.png"), QString()};
    for (const QString& address : refused) {
        EXPECT_ANY_THROW(fetch(address)) << address.toStdString();
    }
    EXPECT_TRUE(peer.requests().isEmpty());

    for (const char* path : {"/big.png", "/missing.png", "/text.png"}) {
        const QString address = url(path);
        EXPECT_ANY_THROW(fetch(address)) << path;
        EXPECT_FALSE(service.getColor(address)) << path;
    }
    // None left a file: a text answered with 200 would otherwise fail every later load of its address.
    for (const char* path : {"/big.png", "/missing.png", "/text.png"})
        EXPECT_FALSE(QFile::exists(di.get<ImageCacheManager>()->filePath(url(path)))) << path;

    ImageCacheManager::maxFileBytes = 20 * 1024 * 1024;
    // Fixed on the server, the address is fetched again.
    peer.answer("GET", "/text.png", ScriptedAnswer::text(200, edgePng(kLeft, kRight), "image/png"));
    fetch(url("/text.png"));
    EXPECT_EQ(service.getColor(url("/text.png")), kRight);
    EXPECT_EQ(service.fetchesInProgress(), 0);
}

TEST_F(DishImagesTest, APictureOfSixteenBitsAChannelIsKeptWithoutAColour) {
    for (const QImage::Format format : {QImage::Format_RGBA64, QImage::Format_Grayscale16}) {
        const QByteArray deepPng = edgePng(kLeft, kRight, format);
        // The fixture really decodes as 16 bits a channel.
        ASSERT_EQ(QImage::fromData(deepPng).pixelFormat().typeInterpretation(), QPixelFormat::UnsignedShort);
        const QString path = QStringLiteral("/deep-%1.png").arg(int(format));
        peer.answer("GET", path, ScriptedAnswer::text(200, deepPng, "image/png"));
        for (const char* mode : {"color_left", "color_right"}) {
            SCOPED_TRACE(std::string(mode) + " " + path.toStdString());
            setMode(QString::fromLatin1(mode));
            events.clear();
            const QString dish = url(path.toLatin1().constData()) + QLatin1Char('?') + QLatin1String(mode);
            const CachedImageFile file = fetch(dish);
            QFile stored(file.path);
            ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
            EXPECT_EQ(stored.readAll(), deepPng);
            EXPECT_FALSE(service.getColor(dish));  // the variant's background is used
            EXPECT_TRUE(events.isEmpty());
            EXPECT_EQ(service.fetchesInProgress(), 0);
        }
    }
}

TEST_F(DishImagesTest, TheConcurrencySettingIsReadOnceFromThePreferences) {
    di.registerLazySingleton<ToolsStorage>([] { return std::make_shared<ToolsStorage>(); });
    auto storage = di.get<ToolsStorage>();
    awaitTask(storage->init());
    for (const auto& [text, expected] : {std::pair{"4", 4}, std::pair{"", 10}, std::pair{"four", 10}}) {
        storage->putString(ServiceDishImages::keyConcurrentFetches, QString::fromLatin1(text));
        EXPECT_EQ(ServiceDishImages().concurrentFetches(), expected) << text;
    }
    storage->remove(ServiceDishImages::keyConcurrentFetches);
}

#include "views/widgets/rounded_image_provider.h"

#include <gtest/gtest.h>

#include <QQuickTextureFactory>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "await.h"
#include "edge_png.h"
#include "peers/fake_http_peer.h"
#include "promo_services.h"

namespace {
// Pictures asked of the provider as the engine asks them, answered on this loop.
class RoundedImageProviderTest : public ::testing::Test {
protected:
    // The services get a temporary cache path, so files kept by the image cache are removed with
    // the test; TearDown resets the locator for the next test.
    void SetUp() override {
        registerPromoServices(cacheDir.path());
        ASSERT_TRUE(peer.start());
        QImage photo(40, 40, QImage::Format_RGB32);
        photo.fill(Qt::blue);
        peer.answer("GET", "/photo.png", ScriptedAnswer::text(200, pngBytes(photo), "image/png"));
        peer.answer("GET", "/gone.png", ScriptedAnswer::text(404, "no", "text/plain"));
        peer.answer("GET", "/text.png", ScriptedAnswer::text(200, "not a picture", "image/png"));
    }
    void TearDown() override { di.reset(); }

    struct Answer {
        QImage image;
        QString error;
    };
    Answer request(const QUrl& source, QSize size) {
        const QString prefix = QStringLiteral("image://rounded/");
        EXPECT_TRUE(source.toString().startsWith(prefix)) << source.toString().toStdString();
        std::unique_ptr<QQuickImageResponse> response(
            provider.requestImageResponse(source.toString().mid(prefix.size()), size));
        QSignalSpy finished(response.get(), &QQuickImageResponse::finished);
        EXPECT_TRUE(QTest::qWaitFor([&] { return finished.count() > 0; }, kEventWaitMs));
        EXPECT_EQ(finished.count(), 1);
        Answer answer{{}, response->errorString()};
        if (std::unique_ptr<QQuickTextureFactory> factory{response->textureFactory()})
            answer.image = factory->image();
        return answer;
    }
    QUrl circle(const QString& address, const QColor& tint = {}) const {
        return RoundedImageProvider::sourceFor(QUrl(address), 999, QStringLiteral("cover"), false, tint);
    }
    QString url(const char* path) const { return peer.baseUrl() + QString::fromLatin1(path); }

    QTemporaryDir cacheDir;
    FakeHttpPeer peer;
    RoundedImageProvider provider;
};
}  // namespace

// The first round fetches, the second is answered from the cache. (25,1) lies 24 px from the
// centre (25,25), inside the 25 px radius, while (5,5) lies about 28.3 px away, outside, so it is
// transparent like the corners.
TEST_F(RoundedImageProviderTest, AClientPhotoIsFetchedOnceThroughTheCacheAndCutToACircle) {
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        const Answer answer = request(circle(url("/photo.png")), QSize(50, 50));
        EXPECT_TRUE(answer.error.isEmpty()) << answer.error.toStdString();
        ASSERT_EQ(answer.image.size(), QSize(50, 50));
        EXPECT_EQ(answer.image.pixelColor(25, 25), QColor(Qt::blue));
        EXPECT_EQ(answer.image.pixelColor(25, 1), QColor(Qt::blue));
        for (const QPoint corner : {QPoint(0, 0), QPoint(49, 0), QPoint(0, 49), QPoint(49, 49), QPoint(5, 5)})
            EXPECT_EQ(answer.image.pixelColor(corner).alpha(), 0) << corner.x() << "," << corner.y();
    }
    // The second look is answered from the kept file.
    EXPECT_EQ(peer.requestsTo("GET", "/photo.png").size(), 1);
    EXPECT_TRUE(di.get<ImageCacheManager>()->getFileFromCache(url("/photo.png")));
}

TEST_F(RoundedImageProviderTest, AddressesThatGiveNoPictureFail) {
    // A 404, a non-picture body, the ftp and data schemes, and a closed port; only the first two
    // reach the peer, which gives 2 requests.
    const QString cases[] = {url("/gone.png"), url("/text.png"), QStringLiteral("ftp://x.test/y.png"),
                             QStringLiteral("data:image/png;base64,AAAA"),
                             QStringLiteral("http://127.0.0.1:%1/y.png").arg(FakeHttpPeer::closedPort())};
    for (const QString& address : cases) {
        SCOPED_TRACE(address.toStdString());
        const Answer answer = request(circle(address), QSize(50, 50));
        EXPECT_FALSE(answer.error.isEmpty());
        EXPECT_TRUE(answer.image.isNull());
    }
    // Only the two http(s) addresses of the peer were asked for.
    EXPECT_EQ(peer.requests().size(), 2);
}

// The red tint colours the picture. (9,49) lies about 28.8 px and (40,49) about 28.3 px from the
// centre, beyond the 25 px radius, so the circle clears them.
TEST_F(RoundedImageProviderTest, TheBuiltInProfilePictureIsTintedAndCutToTheCircle) {
    const Answer answer =
        request(circle(QStringLiteral("qrc:/assets/images/profile_male.svg"), Qt::red), QSize(50, 50));
    ASSERT_TRUE(answer.error.isEmpty()) << answer.error.toStdString();
    ASSERT_EQ(answer.image.size(), QSize(50, 50));
    EXPECT_EQ(answer.image.pixelColor(25, 19), QColor(Qt::red));  // the head
    EXPECT_EQ(answer.image.pixelColor(25, 45), QColor(Qt::red));  // the body inside the circle
    // The shoulders reach the bottom corners of the picture: the circle cuts them off.
    EXPECT_EQ(answer.image.pixelColor(9, 49).alpha(), 0);
    EXPECT_EQ(answer.image.pixelColor(40, 49).alpha(), 0);
}

// An 80x40 picture filling the 40-pixel width becomes 40x20 and sits at the bottom, so row 5 stays
// empty and row 35 is green. The corner at (0,39) falls in the 10 px rounding.
TEST_F(RoundedImageProviderTest, LocalFilesKeepTheirFitAndCorners) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("wide.png"));
    QImage wide(80, 40, QImage::Format_RGB32);
    wide.fill(Qt::green);
    ASSERT_TRUE(wide.save(path));
    // Filling the width, aligned to the bottom: the top of the box stays empty; the corners are round.
    const Answer answer = request(
        RoundedImageProvider::sourceFor(QUrl::fromLocalFile(path), 10, QStringLiteral("bottom"), false),
        QSize(40, 40));
    ASSERT_TRUE(answer.error.isEmpty()) << answer.error.toStdString();
    EXPECT_EQ(answer.image.pixelColor(20, 5).alpha(), 0);
    EXPECT_EQ(answer.image.pixelColor(20, 35), QColor(Qt::green));
    EXPECT_EQ(answer.image.pixelColor(0, 39).alpha(), 0);
}

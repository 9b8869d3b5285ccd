// The visual picture: shown and replaced, drawn at the shake, kept out of the tables for
// numbers they do not hold, and rebuilt at a brightness.

#include <functional>

#include "scene_pixel_formulas.h"
#include "scene_rig.h"

namespace tavolle {
namespace {

using test::Scattered;

// Checks the background visual of a scene by showing numbered visuals and reading pixels back,
// either from the screen after a frame or from the picture itself. The fixture gives visual 7 a
// full-screen image whose colour is a function of position, so the expected value at a point can
// be computed instead of stored. Tests go through the scene for showing and removing, and through
// the current visual for brightness and state.
class VisualPictureTest : public test::SceneRig {
  protected:
    void SetUp() override {
        SceneRig::SetUp();
        AddVisual(7, test::PaintedSurface(kScreenWidth, kScreenHeight, Scattered));
    }
};

TEST_F(VisualPictureTest, ShowsInTheBackgroundLayerAndReplacesTheVisualBefore) {
    scene.ShowVisual({7, 0, 0, 0, 0});
    VisualPicture* first = scene.CurrentVisual();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->layer, kVisualLayer);
    EXPECT_EQ(first->tag, 7);
    EXPECT_EQ(host.lastSeen, 7);
    EXPECT_EQ(host.changeFlags & 0xF, 0xFu);
    EXPECT_TRUE(scene.HasBackgroundPicture());
    Frame();
    EXPECT_EQ(screen.at(123, 456), Scattered(123, 456));

    // The shake is added to the position: picture pixel (100, 100) lands on screen pixel (103,
    // 98).
    host.sceneShake = {3, -2};
    Frame();
    EXPECT_EQ(screen.at(103, 98), Scattered(100, 100)) << "drawn at the shake";

    scene.ShowVisual({7, 4, 0, 0, 0});
    // The old object is read after its replacement is shown, so showing a visual may only mark the
    // one before as killed, not free it at once.
    EXPECT_TRUE(first->killed);
    EXPECT_NE(scene.CurrentVisual(), first);
    // Set by hand so that the -1 below can only come from the removal.
    gameState.visual = 7;
    scene.RemoveVisual();
    EXPECT_EQ(scene.CurrentVisual(), nullptr);
    EXPECT_EQ(gameState.visual, -1);
    EXPECT_FALSE(scene.HasBackgroundPicture());
}

TEST_F(VisualPictureTest, NumbersOutsideTheTableShowNoPictureAndMarkNothingSeen) {
    for (int number : {-1, -5000, 544, 99999}) {
        SCOPED_TRACE(number);
        scene.ShowVisual({7, 0, 0, 0, 0});
        // Showing visual 7 has just recorded 7 here, so the value is reset to catch a write by the
        // bad number.
        host.lastSeen = -1;
        scene.ShowVisual({number, 0, 0, 0, 0});
        ASSERT_NE(scene.CurrentVisual(), nullptr) << "it still replaces the visual";
        EXPECT_FALSE(scene.CurrentVisual()->hasPicture());
        EXPECT_EQ(scene.CurrentVisual()->record(), nullptr);
        EXPECT_FALSE(scene.HasBackgroundPicture());
        EXPECT_EQ(host.lastSeen, -1);
    }
}

TEST_F(VisualPictureTest, WithoutAPictureTheSceneIsBlack) {
    dataTables.visuals[8].image = "nowhere.bmp";
    // Two ways to have no picture: 8 has a record whose image cannot be found, -1 has no record.
    for (int number : {8, -1}) {
        SCOPED_TRACE(number);
        scene.ShowVisual({number, 0, 0, 0, 0});
        EXPECT_FALSE(scene.HasBackgroundPicture());
        screen.Fill(nullptr, 0x808080);
        Frame();
        EXPECT_EQ(screen.at(400, 300), 0u) << "not what the screen held before";
    }
}

TEST_F(VisualPictureTest, OverlayIsKeyedAndDrawnInTheSameEffect) {
    Surface overlay = test::PlainSurface(10, 10, 0x336699);
    // Lands at (704, 24), where the scene's own pixel must show through.
    overlay.at(4, 4) = 0; // left out
    AddVisualOverlay(7, overlay, 700, 20);
    scene.ShowVisual({7, 4, 0, 0, 0});
    const Surface& picture = scene.CurrentVisual()->picture();
    EXPECT_EQ(picture.at(702, 22), test::Greyed(0x336699));
    EXPECT_EQ(picture.at(704, 24), test::Greyed(Scattered(704, 24)));
    EXPECT_EQ(picture.at(699, 22), test::Greyed(Scattered(699, 22)));
}

TEST_F(VisualPictureTest, BrightnessDarkensBelowAHundredAndLightensAbove) {
    scene.ShowVisual({7, 2, 30, 0, 0});
    VisualPicture& visual = *scene.CurrentVisual();
    // Effect 2 at 30 percent lightens by 30 * 256 / 100 = 76, rounded down.
    const auto composed = [](int x, int y) { return test::Lightened(Scattered(x, y), 76); };
    const struct {
        int percent;
        std::function<Pixel(Pixel)> expected;
    } cases[] = {
        {50, [](Pixel s) { return test::Darkened(s, 128); }},
        {150, [](Pixel s) { return test::Lightened(s, 128); }},
        {0, [](Pixel) { return Pixel(0); }},
        {200, [](Pixel) { return Pixel(0xFFFFFF); }},
        {100, [](Pixel s) { return s; }},
        {75, [](Pixel s) { return test::Darkened(s, 192); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.percent);
        host.changeFlags = 0;
        // Each brightness starts from the composed picture, not from the last result: after 0 has
        // made it all black, 200 and 100 still come out right.
        visual.SetBrightness(c.percent);
        EXPECT_EQ(visual.brightness(), c.percent);
        EXPECT_EQ(host.changeFlags & 0xF, 0xFu);
        for (int y : {0, 299, 599})
            for (int x : {0, 401, 799})
                ASSERT_EQ(visual.picture().at(x, y), c.expected(composed(x, y)));
    }
}

TEST_F(VisualPictureTest, StateOneDrawsThePictureBeforeTheBrightnessOnce) {
    scene.ShowVisual({7, 0, 0, 0, 0});
    VisualPicture& visual = *scene.CurrentVisual();
    // Black at brightness 0, so a scattered pixel on the screen can only come from the base
    // picture.
    visual.SetBrightness(0);
    visual.state = VisualPicture::kDrawBaseOnce;
    Frame();
    EXPECT_EQ(screen.at(10, 10), Scattered(10, 10));
    EXPECT_EQ(visual.state, VisualPicture::kDrawPicture);
    Frame();
    EXPECT_EQ(screen.at(10, 10), 0u);
    visual.state = 5; // other states draw nothing
    screen.Fill(nullptr, 0x123456);
    Frame();
    EXPECT_EQ(screen.at(10, 10), 0x123456u);
}

} // namespace
} // namespace tavolle

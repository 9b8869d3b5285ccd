// Standing pictures: composed from their records, placed in their slots, and moving as the
// script asks — appearing, going, sliding to another slot, changing record with a
// cross-fade, hopping, sinking and shaking — and what the script waits for meanwhile.

#include <vector>

#include "scene_pixel_formulas.h"
#include "scene_rig.h"

namespace tavolle {
namespace {

// Runs standing pictures through the scene's calls and compares their place, state and drawn
// pixels with values worked out by hand, frame by frame. Each test starts from a plain visual with
// records 0 and 1 ready, shows a picture in a slot, asks for a motion and steps the rig's frames.
// The calls that start a motion return whether the script has something to wait for; SlotSettled
// and SlotEmpty then tell when that is over. Plain, clearly different colours let a single screen
// pixel show what was drawn there and how strongly.
constexpr Pixel kSceneColour = 0x204060;
constexpr Pixel kBodyColour = 0xC89664;
constexpr int kBodyW = 100, kBodyH = 300;

// Both records belong to the same character and have bodies of one size, differing in colour, so a
// change of record shows in the pixels without moving the picture.
class StandingPictureTest : public test::SceneRig {
  protected:
    void SetUp() override {
        SceneRig::SetUp();
        body = test::PlainSurface(kBodyW, kBodyH, kBodyColour);
        other = test::PlainSurface(kBodyW, kBodyH, 0x3050F0);
        AddStand(0, {&body, kBodyW / 2, 0});
        AddStand(1, {&other, kBodyW / 2, 0});
        AddVisual(0, test::PlainSurface(kScreenWidth, kScreenHeight, kSceneColour));
        // A visual has to be up before the tests begin: without one, pictures appear and go at
        // once and there would be no motion to follow.
        scene.ShowVisual({0, 0, 0, 0, 0});
    }
    // The picture's resting place in a slot: the body's hot spot at 400 plus the slot's
    // offset, its top 8 pixels below where the body stands on the bottom edge.
    static int HomeX(int slot) { return 400 - kBodyW / 2 + kSlotOffsets[slot]; }
    // For a body 300 high this is 308, so the picture reaches down to 608 and its last 8 rows lie
    // below the screen.
    static constexpr int kHomeY = 600 - kBodyH + 8;

    // What the screen shows where a body pixel is drawn at an opacity over the scene.
    static Pixel OverScene(Pixel colour, int level) {
        Surface source = test::PlainSurface(1, 1, colour),
                dest = test::PlainSurface(1, 1, kSceneColour);
        // Uses the surfaces' own blend, so the rounding matches the screen's and a comparison
        // tests which opacity was used, not the blending itself.
        source.AlphaBlitAll(dest, 0, 0, ModeOpacity, level);
        return dest.at(0, 0);
    }

    // Makes the picture's task directly, without ShowStand. The length is in frames here, not
    // hundredths of a second, and the slot comes before the record.
    StandingPicture* Appear(int record, int slot, int direction, int frames) {
        return AddNewTask<StandingPicture>(0, scene, slot, record, direction, frames);
    }

    Surface body, other;
};

TEST_F(StandingPictureTest, ComposedFromTheBodyStandingOnTheBottomEdge) {
    scene.ShowStand(0, 0, 0, 0, true);
    const StandingPicture* stand = scene.Slot(0);
    ASSERT_NE(stand, nullptr);
    EXPECT_EQ(stand->layer, kStandingLayer);
    EXPECT_EQ(stand->picture().width(), kBodyW);
    EXPECT_EQ(stand->picture().height(), kBodyH);
    EXPECT_EQ(stand->x, HomeX(0));
    EXPECT_EQ(stand->y, kHomeY);
    EXPECT_EQ(stand->baseX, stand->x);
    EXPECT_EQ(stand->baseY, stand->y);
    // With a duration of 0 the picture is already at full opacity in its first frame.
    Frame();
    // The picture covers columns 350 to 449 from row 308 down, so the two checks after this one
    // sit just above its top and just left of its edge.
    EXPECT_EQ(screen.at(400, 599), kBodyColour);
    EXPECT_EQ(screen.at(400, kHomeY - 1), kSceneColour);
    EXPECT_EQ(screen.at(HomeX(0) - 1, 599), kSceneColour);
}

TEST_F(StandingPictureTest, AnOverlayOutsideTheBodyWidensThePicture) {
    // The body spans 350..450 by 300..600 on the stage; the overlay 330..370 by 250..290.
    Surface face = test::PlainSurface(40, 40, 0xFF00FF);
    face.at(0, 0) = 0;
    AddStand(2, {&body, kBodyW / 2, 0}, {}, &face, 330, 250);
    scene.ShowStand(2, 0, 0, 0, true);
    const StandingPicture& stand = *scene.Slot(0);
    // The picture is the smallest box round both parts: 330 to 450 across and 250 to 600 down. It
    // stands at the box's corner, lowered by the same 8 pixels as a body alone, hence 258.
    EXPECT_EQ(stand.picture().width(), 120);
    EXPECT_EQ(stand.picture().height(), 350);
    EXPECT_EQ(stand.x, 330);
    EXPECT_EQ(stand.y, 258);
    EXPECT_EQ(stand.picture().at(0, 0), 0u) << "the overlay is keyed";
    EXPECT_EQ(stand.picture().at(1, 1), 0xFF00FFu);
    // Picture (25, 60) is stage (355, 310), inside the body. The last check's (0, 349) is stage
    // (330, 599), left of the body and below the overlay.
    EXPECT_EQ(stand.picture().at(25, 60), kBodyColour);
    EXPECT_EQ(stand.picture().at(119, 349), kBodyColour);
    EXPECT_EQ(stand.picture().at(0, 349), 0u) << "neither part covers it";
}

TEST_F(StandingPictureTest, AHotSpotBelowTheTopStillLeavesTheBodyOnTheBottomEdge) {
    // Each row holds its own number plus one, so a pixel tells which row it came from and none is
    // the empty pixel 0.
    Surface striped = test::PaintedSurface(kBodyW, kBodyH, [](int, int y) { return Pixel(y + 1); });
    AddStand(3, {&striped, 20, 30});
    scene.ShowStand(3, 0, 0, 0, true);
    const StandingPicture& stand = *scene.Slot(0);
    EXPECT_EQ(stand.picture().height(), kBodyH);
    EXPECT_EQ(stand.picture().at(0, 0), 1u);
    EXPECT_EQ(stand.picture().at(0, kBodyH - 1), Pixel(kBodyH));
    // The hot spot's column stands at 400, while its row has no effect on the height at which the
    // body stands.
    EXPECT_EQ(stand.x, 400 - 20);
    EXPECT_EQ(stand.y, kHomeY);
}

TEST_F(StandingPictureTest, TheMaskBecomesThePicturesAlpha) {
    // One byte for each pixel, row by row, so index 5 is pixel (5, 0). The value goes into the top
    // byte, 128 becoming 0x80, and the colour below it is kept. A mask of 0 leaves the pixel as it
    // was.
    std::vector<std::uint8_t> mask(kBodyW * kBodyH, 0);
    mask[5] = 128;
    AddStand(4, {&body, kBodyW / 2, 0}, mask);
    scene.ShowStand(4, 0, 0, 0, true);
    const Surface& picture = scene.Slot(0)->picture();
    EXPECT_TRUE(picture.hasAlpha());
    EXPECT_EQ(picture.at(5, 0), 0x80000000u | kBodyColour);
    EXPECT_EQ(picture.at(6, 0), kBodyColour);
}

TEST_F(StandingPictureTest, AMissingBodyShowsNothing) {
    // The record names an animation that neither archive set holds. The slot is still taken, by a
    // picture with an empty surface, and drawing that must leave the scene untouched.
    dataTables.stands[9].body = "nobody.ani";
    scene.ShowStand(9, 0, 0, 0, true);
    ASSERT_NE(scene.Slot(0), nullptr);
    EXPECT_TRUE(scene.Slot(0)->picture().empty());
    Frame();
    EXPECT_EQ(screen.at(400, 599), kSceneColour);
}

TEST_F(StandingPictureTest, EachSlotHasItsOffset) {
    const int expected[kStandingSlots] = {0, -200, 200, -300, 300, -100, 100};
    for (int slot = 0; slot < kStandingSlots; ++slot) {
        scene.ShowStand(0, slot, 0, 0, true);
        EXPECT_EQ(scene.Slot(slot)->x, 350 + expected[slot]) << slot;
        // The state for saving holds the record number in each slot, and -1 where there is none.
        EXPECT_EQ(gameState.standingPictures[slot], 0);
    }
}

TEST_F(StandingPictureTest, AppearingFromTheLeftSlidesInAndFadesUp) {
    EXPECT_TRUE(scene.ShowStand(0, 1, 1, 9, false)); // 9 hundredths: 5 frames
    StandingPicture& stand = *scene.Slot(1);
    EXPECT_EQ(stand.state, StandingPicture::Appearing);
    EXPECT_EQ(stand.fadeLength(), 5);
    Frame(); // drawn at opacity 0 in the frame it was made
    EXPECT_EQ(screen.at(HomeX(1) + 50, 599), kSceneColour);
    // Opacity grows by a fifth of 256 a frame, rounded down: 51.2 gives 51 and 153.6 gives 153.
    // The last frame reaches 256, full strength.
    const int opacity[] = {51, 102, 153, 204, 256};
    const int slid[] = {-34, -20, -10, -4, 0};
    for (int f = 0; f < 5; ++f) {
        SCOPED_TRACE(f);
        Frame();
        EXPECT_EQ(stand.x, HomeX(1) + slid[f]);
        EXPECT_EQ(stand.y, f < 4 ? kHomeY + 1 : kHomeY) << "a pixel lower while sliding";
        // Sampled at the picture's middle, which moves with it, so the pixel is under the picture
        // at each step of the slide.
        EXPECT_EQ(screen.at(stand.x + 50, 599), OverScene(kBodyColour, opacity[f]));
        EXPECT_EQ(scene.SlotSettled(1), f == 4);
    }
    EXPECT_EQ(stand.state, StandingPicture::Shown);
}

TEST_F(StandingPictureTest, DisappearingFadesOutAndEmptiesTheSlot) {
    scene.ShowStand(0, 2, 0, 0, true);
    StandingPicture* stand = scene.Slot(2);
    Frame();
    EXPECT_TRUE(scene.HideStand(2, 2, 9, false));
    // The saved state forgets the picture as soon as it is told to go, while the slot stays taken
    // until the fade is over.
    EXPECT_EQ(gameState.standingPictures[2], -1);
    const int opacity[] = {204, 153, 102, 51};
    for (int f = 0; f < 4; ++f) {
        Frame();
        // Column 60 remains covered throughout: the left edge has slid only 46 pixels by the last
        // frame in which the picture is visible.
        EXPECT_EQ(screen.at(HomeX(2) + 60, 599), OverScene(kBodyColour, opacity[f])) << f;
        EXPECT_FALSE(scene.SlotEmpty(2));
    }
    // Read before the fifth frame, because the picture ends in that one.
    EXPECT_EQ(stand->x, HomeX(2) + 46);
    Frame();
    EXPECT_TRUE(scene.SlotEmpty(2));
    EXPECT_EQ(screen.at(HomeX(2) + 60, 599), kSceneColour);
}

TEST_F(StandingPictureTest, HidingWithoutWaitingFreesTheSlotAtOnce) {
    scene.ShowStand(0, 2, 0, 0, true);
    StandingPicture* stand = scene.Slot(2);
    // Nothing to wait for, so the call returns false and the slot can be filled again while the
    // old picture is still fading outside it.
    EXPECT_FALSE(scene.HideStand(2, 0, 100, true));
    EXPECT_TRUE(scene.SlotEmpty(2));
    EXPECT_FALSE(stand->killed) << "it still fades out";
    scene.ShowStand(1, 2, 0, 0, true);
    EXPECT_NE(scene.Slot(2), stand);
    StandingPicture* replacement = scene.Slot(2);
    // A hundred hundredths are 60 frames, so the old picture's end falls within these 70. If it
    // emptied the slot by number, the new picture would be lost.
    Frames(70);
    EXPECT_EQ(scene.Slot(2), replacement) << "the old picture's end leaves the new one alone";
}

TEST_F(StandingPictureTest, MovingFromSlotOneToSlotTwoTravelsFourHundredPixels) {
    scene.ShowStand(0, 1, 0, 0, true);
    StandingPicture* stand = scene.Slot(1);
    Frame();
    const int start = stand->x;
    EXPECT_TRUE(scene.MoveStand(1, 2, 50, false)); // 30 frames
    // The same picture is carried over, not made anew, and both slots and the saved record change
    // at once, before it has moved.
    EXPECT_EQ(scene.Slot(2), stand);
    EXPECT_TRUE(scene.SlotEmpty(1));
    EXPECT_EQ(gameState.standingPictures[1], -1);
    EXPECT_EQ(gameState.standingPictures[2], 0);
    int frames = 0, previous = start;
    // The limit stops the loop if the picture does not settle. Each frame may hold or advance the
    // position but not turn back.
    while (!scene.SlotSettled(2) && frames < 100) {
        Frame();
        ++frames;
        EXPECT_GE(stand->x, previous);
        previous = stand->x;
    }
    EXPECT_EQ(frames, 30);
    // The slots' offsets are -200 and 200, so the distance is 400.
    EXPECT_EQ(stand->x - start, 400);
    EXPECT_EQ(stand->x, HomeX(2));
    EXPECT_EQ(stand->y, kHomeY);
}

TEST_F(StandingPictureTest, MovingOntoAnOccupiedSlotRemovesThePictureThere) {
    scene.ShowStand(0, 1, 0, 0, true);
    scene.ShowStand(1, 2, 0, 0, true);
    StandingPicture* inTheWay = scene.Slot(2);
    scene.MoveStand(1, 2, 50, true);
    // No frame has run since the move, so the removed picture has not been reaped and can still be
    // looked at.
    EXPECT_TRUE(inTheWay->killed);
    EXPECT_EQ(scene.Slot(2)->record(), 0);
}

TEST_F(StandingPictureTest, ChangingRecordCrossFadesTheOldLookAway) {
    scene.ShowStand(0, 0, 0, 0, true);
    Frame();
    EXPECT_TRUE(scene.ShowStand(1, 0, 0, 17, false)); // 10 frames
    StandingPicture& stand = *scene.Slot(0);
    EXPECT_EQ(stand.state, StandingPicture::CrossFading);
    EXPECT_EQ(stand.record(), 1);
    EXPECT_EQ(stand.fadeLength(), 10);
    Frames(5);
    // The new look lies in full underneath and the old one fades over it, so the scene does not
    // show through. After 5 of 10 frames the old look is at 256 * 5 / 10 = 128.
    Surface expected = test::PlainSurface(1, 1, 0x3050F0);
    test::PlainSurface(1, 1, kBodyColour).BlitAll(expected, 0, 0, ModeOpacity, 128);
    EXPECT_EQ(screen.at(400, 599), expected.at(0, 0)) << "half way";
    EXPECT_EQ(screen.at(10, 10), kSceneColour);
    Frames(5);
    EXPECT_EQ(stand.state, StandingPicture::Shown);
    EXPECT_EQ(screen.at(400, 599), 0x3050F0u);
}

TEST_F(StandingPictureTest, FadeLengthsAreShortenedToTwoFrames) {
    // A record change shortens its duration in hundredths, so its two become one frame.
    const struct {
        const char* name;
        bool skip, fast;
        int duration, appearFrames, changeFrames;
    } cases[] = {
        {"as asked", false, false, 100, 60, 60},
        {"skipping", true, false, 100, 2, 1},
        {"fast standing pictures", false, true, 100, 2, 1},
        {"duration 2", false, false, 2, 2, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        host.skipMode = c.skip;
        host.fastStandingPictures = c.fast;
        scene.ShowStand(0, 0, 0, c.duration, false);
        EXPECT_EQ(scene.Slot(0)->fadeLength(), c.appearFrames);
        // Brought to rest first, so that the next call changes the record of a picture that is
        // already standing.
        scene.Slot(0)->Finish();
        scene.ShowStand(1, 0, 0, c.duration, false);
        EXPECT_EQ(scene.Slot(0)->fadeLength(), c.changeFrames);
        // The slot must be empty again, or the next case would begin with a record change instead
        // of an appearance.
        scene.ClearStandingPictures();
        manager->ReapKilled();
    }
    host.skipMode = host.fastStandingPictures = false;
    scene.ShowStand(0, 0, 0, 0, true);
    Frame();
    scene.ShowStand(1, 0, 0, 2, false);
    Frame();
    EXPECT_TRUE(scene.SlotSettled(0)) << "one frame";
}

// Each motion is asked for with a wait and must be over after a single frame, with the picture at
// its slot's home. The appearance too, although its fade length is two frames.
TEST_F(StandingPictureTest, SkippingEndsEveryMotionAtOnce) {
    host.skipMode = true;
    scene.ShowStand(0, 1, 1, 100, false);
    Frame();
    EXPECT_TRUE(scene.SlotSettled(1));
    scene.MoveStand(1, 2, 100, false);
    Frame();
    EXPECT_TRUE(scene.SlotSettled(2));
    EXPECT_EQ(scene.Slot(2)->x, HomeX(2));
    for (StandingMotion motion :
         {StandingMotion::Hop, StandingMotion::Sink, StandingMotion::Shake}) {
        scene.MoveInPlace(2, motion, false);
        Frame();
        EXPECT_TRUE(scene.SlotSettled(2));
    }
    scene.HideStand(2, 0, 100, false);
    Frame();
    EXPECT_TRUE(scene.SlotEmpty(2));
}

TEST_F(StandingPictureTest, HopSinkAndShakeFollowTheirTablesAndEndWhereTheyStarted) {
    // The tables give distances from home, not steps from the frame before, and a positive y is
    // downwards. Slot 5 stands 100 pixels left of the middle, which shows that the offsets are
    // added to the slot's own place.
    const struct {
        StandingMotion motion;
        std::vector<int> offsets; // of y (hop, sink) or x (shake) from home, one a frame
        bool horizontal;
    } cases[] = {
        {StandingMotion::Hop, {0, -3, -5, -6, -7, -8, -8, -7, -6, -5, -3, 0, 2, 3, 2, 1}, false},
        {StandingMotion::Sink, {0, 2, 4, 5, 6, 7, 8, 8, 8, 8, 8, 8, 8, 8, 8, 6, 4, 3, 2, 1}, false},
        {StandingMotion::Shake,
         {0, 3, 5, 6, 7, 6, 5, 3, 0, -2, -3, -4, -3, -2, 0, 1, 2, 1, 0, -1},
         true},
    };
    scene.ShowStand(0, 5, 0, 0, true);
    StandingPicture& stand = *scene.Slot(5);
    Frame();
    for (const auto& c : cases) {
        EXPECT_TRUE(scene.MoveInPlace(5, c.motion, false));
        for (int offset : c.offsets) {
            Frame();
            EXPECT_EQ(c.horizontal ? stand.x - HomeX(5) : stand.y - kHomeY, offset);
            // Not settled even where the offset is 0, as in the first frame: the motion ends by
            // its count of frames, not by being back home.
            EXPECT_FALSE(scene.SlotSettled(5));
        }
        // One frame after the last offset puts the picture exactly home and ends the motion. A hop
        // therefore lasts 16 + 1 = 17 frames.
        Frame();
        EXPECT_TRUE(scene.SlotSettled(5));
        EXPECT_EQ(stand.x, HomeX(5));
        EXPECT_EQ(stand.y, kHomeY);
    }
    EXPECT_FALSE(scene.MoveInPlace(6, StandingMotion::Hop, false)) << "an empty slot";
}

TEST_F(StandingPictureTest, WithoutABackgroundOrDuringATransitionThePictureStandsAtOnce) {
    Task transition;
    host.currentTransition = &transition;
    // Made without ShowStand, so standing at once is the picture's own doing. It was given 30
    // frames and a direction, yet is at home before any frame has run.
    Appear(0, 0, 1, 30);
    EXPECT_EQ(scene.Slot(0)->state, StandingPicture::Shown);
    EXPECT_EQ(scene.Slot(0)->x, HomeX(0));

    host.currentTransition = nullptr;
    scene.RemoveVisual();
    // With the visual gone, the calls return false even though a wait was asked for, and the slot
    // is filled or emptied at once.
    EXPECT_FALSE(scene.ShowStand(1, 3, 1, 100, false));
    EXPECT_EQ(scene.Slot(3)->state, StandingPicture::Shown);
    EXPECT_FALSE(scene.HideStand(3, 1, 100, false));
    EXPECT_TRUE(scene.SlotEmpty(3));
}

TEST_F(StandingPictureTest, SlotsAndRecordsOutsideTheTablesDoNothing) {
    // Slots just below and above the table come first, then records outside theirs. In the rows
    // with a valid slot, the calls to hide, move and shake find that slot empty.
    for (const auto& [record, slot] :
         std::vector<std::pair<int, int>>{{0, -1}, {0, 7}, {-1, 0}, {2510, 0}, {1 << 30, 3}}) {
        EXPECT_FALSE(scene.ShowStand(record, slot, 0, 50, false));
        EXPECT_FALSE(scene.HideStand(slot, 0, 50, false));
        EXPECT_FALSE(scene.MoveStand(slot, 0, 50, false));
        EXPECT_FALSE(scene.MoveInPlace(slot, StandingMotion::Shake, false));
        EXPECT_EQ(scene.StandingPictureState(slot), -1);
    }
    // New tasks wait in a pending list until flushed. Without this the layer would look empty even
    // if a picture had been made.
    manager->FlushPending();
    EXPECT_TRUE(manager->Layer(kStandingLayer).empty());
    for (int slot = 0; slot < kStandingSlots; ++slot)
        EXPECT_EQ(gameState.standingPictures[slot], -1);
}

TEST_F(StandingPictureTest, AStillPictureIsBlendedOnceThenCopied) {
    // An even mask of 100 makes the whole body partly see-through, so drawing it again over its
    // own result would change the colour.
    std::vector<std::uint8_t> mask(kBodyW * kBodyH, 100);
    AddStand(5, {&body, kBodyW / 2, 0}, mask);
    scene.ShowStand(5, 0, 0, 0, true);
    const StandingPicture& stand = *scene.Slot(0);
    Frame(); // the frame of its making redraws the scene as a whole
    EXPECT_FALSE(stand.cacheValid());
    Frame();
    const Pixel blended = screen.at(400, 500);
    EXPECT_NE(blended, kSceneColour);
    EXPECT_TRUE(stand.cacheValid());
    Frames(3); // a blend over the blend would darken or lighten it further
    EXPECT_EQ(screen.at(400, 500), blended);

    // A moved scene makes the kept blend stale, so the picture has to be blended again over the
    // new background.
    host.changeFlags = kSceneMoved;
    manager->DrawAll();
    EXPECT_FALSE(stand.cacheValid()) << "the whole scene is redrawn";
    host.sceneShake = {0, 4};
    Frame();
    EXPECT_FALSE(stand.cacheValid());
    // The body is one plain colour and reaches 8 pixels below the screen, so a shift of 4 either
    // way still leaves it over row 599.
    EXPECT_EQ(screen.at(400, 599), blended) << "drawn at the shake";
}

TEST_F(StandingPictureTest, TheMessageWindowSwitchesEveryPictureOfTheSpeaker) {
    Surface third = test::PlainSurface(kBodyW, kBodyH, 0x10F010);
    AddStand(6, {&other, kBodyW / 2, 0}, {}, nullptr, 0, 0, 2); // another character
    AddStand(7, {&third, kBodyW / 2, 0});
    EXPECT_EQ(scene.StandingPictureState(0), -1);
    scene.ShowStand(0, 0, 0, 0, true);
    scene.ShowStand(1, 1, 0, 0, true);
    scene.ShowStand(6, 2, 0, 0, true);
    scene.ShowStand(7, 3, 0, 0, true);
    // The record's character decides: each slot showing another record of the same character
    // changes to it. Two slots hold character 1 here, so both have to follow, not just the first
    // one found.
    scene.SwitchExpression(7);
    for (int slot : {0, 1}) {
        EXPECT_EQ(scene.StandingPictureState(slot), StandingPicture::CrossFading) << slot;
        EXPECT_EQ(scene.Slot(slot)->record(), 7);
        EXPECT_EQ(scene.Slot(slot)->fadeLength(), kExpressionFadeFrames);
    }
    EXPECT_EQ(scene.StandingPictureState(2), StandingPicture::Shown) << "another character";
    EXPECT_EQ(scene.StandingPictureState(3), StandingPicture::Shown) << "already showing it";
    EXPECT_EQ(scene.Slot(2)->record(), 6);
    scene.SwitchExpression(2510); // no such record: nothing
}

TEST_F(StandingPictureTest, BrightnessAndRecompositionFollowTheVisual) {
    scene.ShowStand(0, 0, 0, 0, true);
    scene.SetBrightness(50);
    // 50 percent is level 128 of 256, which halves each channel: 200, 150 and 100 become 100, 75
    // and 50.
    EXPECT_EQ(scene.Slot(0)->picture().at(0, 0), test::Darkened(kBodyColour, 128));
    EXPECT_EQ(scene.CurrentVisual()->picture().at(0, 0), test::Darkened(kSceneColour, 128));

    scene.ShowVisual({0, 4, 0, 0, 0});
    // Showing the visual again has put the brightness back to normal, so the picture comes out
    // grey but not darkened.
    scene.RecomposeStandingPictures();
    EXPECT_EQ(scene.Slot(0)->picture().at(0, 0), test::Greyed(kBodyColour));
    // Set on the visual alone; the picture takes it over when recomposed. Level 128 moves each
    // channel half way to 255, after the greying: 150 + 105 * 128 / 256 is 202.
    scene.CurrentVisual()->SetBrightness(150);
    scene.RecomposeStandingPictures();
    EXPECT_EQ(scene.Slot(0)->picture().at(0, 0), test::Lightened(test::Greyed(kBodyColour), 128));
}

TEST_F(StandingPictureTest, BrightnessKeepsTheMaskAndStateFourDrawsThePictureAsItWas) {
    std::vector<std::uint8_t> mask(kBodyW * kBodyH, 0);
    mask[0] = 200;
    AddStand(5, {&body, kBodyW / 2, 0}, mask);
    scene.ShowStand(5, 0, 0, 0, true);
    StandingPicture& stand = *scene.Slot(0);
    // White at 200 and black at 0 lose the colours, so getting the body colour back at 100 shows
    // that each change starts from the composed picture, not from the last result.
    for (int percent : {150, 200, 0, 100}) {
        SCOPED_TRACE(percent);
        stand.SetBrightness(percent);
        EXPECT_EQ(stand.picture().at(0, 0) >> 24, 200u) << "the soft edge stays soft";
        EXPECT_EQ(stand.picture().at(1, 0) >> 24, 0u);
    }
    EXPECT_EQ(stand.picture().at(1, 0), kBodyColour);

    stand.SetBrightness(0);
    // The state lasts for one draw: the frame shows the picture without its brightness and puts
    // the state back to Shown.
    stand.state = StandingPicture::RedrawBase;
    Frame();
    EXPECT_EQ(screen.at(400, 599), kBodyColour) << "as it was before the change";
    EXPECT_EQ(stand.state, StandingPicture::Shown);
}

} // namespace
} // namespace tavolle

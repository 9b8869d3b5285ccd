// The picture and animation caches: one load per archive set and name, shared, counted and
// freed with the last release.

#include "graphics/animation.h"
#include "graphics/animation_cache.h"
#include "graphics/animation_writer.h"
#include "graphics/surface.h"
#include "resources/archive_set.h"
#include "support/imagemagick.h"
#include "support/scratch_dir.h"

#include <gmock/gmock.h>

namespace tavolle {
namespace {

class CacheTest : public test::ScratchDir {
  protected:
    void SetUp() override {
        // The base class must set up first, because everything below is written and added under
        // relative names.
        ScratchDir::SetUp();
        // The two sheets share a name but differ in size, 12 x 8 and 4 x 4, so a test can tell by
        // the width which one it got.
        ASSERT_TRUE(test::convert("-size 12x8 xc:'#336699' BMP3:Sheet.bmp"));
        std::filesystem::create_directory("other");
        ASSERT_TRUE(test::convert("-size 4x4 xc:'#000000' BMP3:other/Sheet.bmp"));
        // The sheet is named in another case than the file on purpose: sharing works only if the
        // cache ignores case.
        writeFile("walk.ani", EncodeAnimation("sheet.BMP", {{{0, 0, 4, 4, 0, 0}}},
                                              std::vector<MotionKeys>{{{0, 3}}}));
        // A sound animation whose sheet is in no archive set, so loading fails at the picture.
        writeFile("orphan.ani", EncodeAnimation("missing.bmp", {{{0, 0, 4, 4, 0, 0}}}, {}));
        // The sheet exists but there are no cels, so the key frame points at nothing and loading
        // fails only after the sheet has been fetched.
        writeFile("broken.ani",
                  EncodeAnimation("Sheet.bmp", {}, std::vector<MotionKeys>{{{0, 3}}}));
        for (const char* name : {"Sheet.bmp", "walk.ani", "orphan.ani", "broken.ani"})
            ASSERT_TRUE(main.addFile(name));
        ASSERT_TRUE(second.addFile("other/Sheet.bmp"));
    }

    // The caches are local to the tests and so are destroyed before these sets.
    ArchiveSet main, second;
};

TEST_F(CacheTest, OnePicturePerSetAndNameWhateverTheCase) {
    SurfaceCache cache;
    Surface* a = cache.Get(main, "Sheet.bmp", true);
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->transparent());
    // A hit returns the cached picture and ignores the colour key argument.
    Surface* b = cache.Get(main, "SHEET.bmp", false);
    EXPECT_EQ(a, b);
    EXPECT_TRUE(b->transparent()) << "the colour key of the first load stays";
    EXPECT_EQ(cache.References(a), 2);

    // The archive set is part of the key, so the same name in another set is loaded as a picture
    // of its own.
    Surface* other = cache.Get(second, "sheet.bmp", false);
    ASSERT_NE(other, nullptr);
    EXPECT_NE(other, a);
    EXPECT_EQ(other->width(), 4);
    EXPECT_EQ(cache.size(), 2);

    // A failed load returns null and must not leave an entry.
    EXPECT_EQ(cache.Get(main, "missing.bmp", false), nullptr);
    EXPECT_EQ(cache.size(), 2);

    cache.Release(a);
    EXPECT_EQ(cache.References(a), 1);
    EXPECT_EQ(a->width(), 12) << "still alive for the second user";
    cache.Release(b);
    // The last release freed the picture. From here on a and b may be passed for comparison but
    // not followed.
    EXPECT_EQ(cache.References(a), 0);
    EXPECT_EQ(cache.size(), 1);
    cache.Release(b); // released once too often: ignored
    Surface stray;
    cache.Release(&stray);
    EXPECT_EQ(cache.size(), 1);
    // The other set's picture is still cached; the cache frees it when it goes.
}

TEST_F(CacheTest, AnimationsShareTheirSheetWithStillPictures) {
    AnimationCache cache;
    Animation* walk = cache.Get(main, "walk.ani", true);
    ASSERT_NE(walk, nullptr);
    // The sheet is already loaded for the animation, so this only adds a second reference, which
    // the test has to release itself.
    Surface* sheet = cache.surfaces().Get(main, "Sheet.bmp", false);
    EXPECT_EQ(walk->sheet(), sheet);
    EXPECT_EQ(cache.surfaces().References(sheet), 2);
    EXPECT_EQ(cache.Get(main, "WALK.ANI", false), walk);
    EXPECT_EQ(cache.References(walk), 2);

    // Two Gets returned walk, so this release leaves one user and the animation keeps its single
    // reference to the sheet.
    cache.Release(walk);
    EXPECT_EQ(cache.surfaces().References(sheet), 2) << "the sheet goes with the last release";
    cache.Release(walk);
    EXPECT_EQ(cache.size(), 0);
    // The animation has given up its reference; the one taken directly keeps the sheet alive.
    EXPECT_EQ(cache.surfaces().References(sheet), 1);
    cache.surfaces().Release(sheet);
    EXPECT_EQ(cache.surfaces().size(), 0);

    // Still referenced when the cache goes: freed with it (the leak checker watches).
    ASSERT_NE(cache.Get(main, "walk.ani", false), nullptr);
}

// Each file fails at a later stage than the one before, and whatever was obtained until then must
// be given back.
TEST_F(CacheTest, FailedAnimationsLeaveNothingBehind) {
    AnimationCache cache;
    EXPECT_EQ(cache.Get(main, "missing.ani", false), nullptr);
    EXPECT_EQ(cache.Get(main, "orphan.ani", false), nullptr) << "its sheet is missing";
    EXPECT_EQ(cache.Get(main, "broken.ani", false), nullptr) << "a key frame names no cel";
    EXPECT_EQ(cache.size(), 0);
    EXPECT_EQ(cache.surfaces().size(), 0) << "the sheet loaded for the broken file is released";
}

// The last literal is split after 5C because the letter c would otherwise be read as one more
// hexadecimal digit of the escape.
TEST(FileNamePartTest, TakesWhatFollowsTheLastBackslashOfItsOwn) {
    EXPECT_EQ(fileNamePart("walk.ani"), "walk.ani");
    EXPECT_EQ(fileNamePart("a\\b\\walk.ani"), "walk.ani");
    // A name that ends in a backslash has nothing after it, so the result is empty and not the
    // directory.
    EXPECT_EQ(fileNamePart("dir\\"), "");
    // 0x81 0x5C is one GBK character whose second byte is a backslash.
    EXPECT_EQ(fileNamePart("a\\b\x81\x5C"
                           "c.ani"),
              "b\x81\x5C"
              "c.ani");
}

} // namespace
} // namespace tavolle

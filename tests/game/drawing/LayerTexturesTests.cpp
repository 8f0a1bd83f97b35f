/*
 * Checks that uploading a canvas change writes just the changed rectangle to the matching texture,
 * and nothing to a texture of another size.
 */
#include <gtest/gtest.h>

#include "game/drawing/LayerTextures.h"

namespace Penwork {
namespace {

TEST(LayerTextures, UploadCopiesAndMarksOnlyTheChangedRectangle) {
    Canvas canvas(16, 16);
    canvas.firstClick = false;
    engine::Texture committed(16, 16), stroke(16, 16);
    // Taking the region empties it, so committed can be seen to stay untouched.
    committed.TakeChangedRegion();
    stroke.TakeChangedRegion();
    stroke.SetPixel32(0, 15, Color32{7, 7, 7, 7});  // outside the dab: must survive

    LayerChanges changes = canvas.PenBrush({8, 8}, Color(1, 0, 0, 1), 2);
    LayerTextures::Upload(canvas, changes, committed, stroke);
    // Radius 2 about (8, 8) reaches from 6 to 10, five pixels on each axis.
    EXPECT_EQ(stroke.TakeChangedRegion(), (engine::RectInt{6, 6, 5, 5}));
    EXPECT_TRUE(committed.TakeChangedRegion().Empty());
    EXPECT_EQ(stroke.GetPixel32(8, 10), (Color32{255, 0, 0, 255}));
    EXPECT_EQ(stroke.GetPixel32(0, 15), (Color32{7, 7, 7, 7}));
}

TEST(LayerTextures, TextureOfAnotherSizeIsLeftAlone) {
    Canvas canvas(16, 16);
    canvas.firstClick = false;
    engine::Texture small(8, 8);
    small.TakeChangedRegion();
    uint64_t version = small.version();
    // The dab would fit inside this 8 by 8 texture, so the size difference alone must stop the
    // write.
    LayerTextures::Upload(canvas.layer2(), canvas.PenBrush({4, 4}, Color(1, 0, 0, 1), 2).stroke,
                          small);
    EXPECT_EQ(small.version(), version);
    EXPECT_EQ(small.GetPixel32(4, 4), Color32{});
}

}  // namespace
}  // namespace Penwork

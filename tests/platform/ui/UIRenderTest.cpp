/*
 * Checks that the UI renderer puts the right colours on the right pixels. Each test builds
 * elements over a dark full-screen image, draws one frame into the current GL context, copies the
 * frame to memory and samples single pixels or counts bright ones. The GL contexts are shared
 * between tests, while the world is set up anew for each. Sample points sit a few pixels off the
 * edges, so that smoothing there does not decide the outcome.
 */
#include <SDL.h>
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

#include "platform/render/GraphicsContext.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIRenderSystem.h"
#include "tests/platform/ui/UiTestWorld.h"

namespace hh {
namespace {

struct Rgb {
    int r, g, b;
};

// One offscreen context per API for the whole run, made current on each use: the GL driver keeps
// part of what it takes for a context when that context is destroyed.
const GraphicsContext* Offscreen(GraphicsContext::Api api) {
    struct Kept {
        std::unique_ptr<GraphicsContext> context;
        SDL_GLContext gl = nullptr;
    };
    // Allocated once and never deleted, so no destructor takes the contexts down at exit.
    static auto* kept = new std::array<Kept, 2>();
    Kept& slot = (*kept)[api == GraphicsContext::Api::OpenGLES30 ? 1 : 0];
    // A failed creation leaves the slot empty, so the next call tries again and the caller must
    // check for null.
    if (!slot.context) {
        GraphicsContext::Settings settings;
        settings.offscreen = true;
        settings.api = api;
        slot.context = GraphicsContext::Create(settings);
        // Creation leaves the new context current, which is how its handle is obtained for later
        // switches.
        slot.gl = SDL_GL_GetCurrentContext();
    } else {
        SDL_GL_MakeCurrent(slot.context->Window(), slot.gl);
    }
    return slot.context.get();
}

// Draws a UI offscreen and reads pixel facts back; runs on desktop GL and on GLES 3.0.
class UIRenderTest : public test::UiTestWorld, public ::testing::WithParamInterface<GraphicsContext::Api> {
protected:
    void SetUp() override {
        UiTestWorld::SetUp();
        const GraphicsContext* context = Offscreen(GetParam());
        ASSERT_TRUE(context) << "no offscreen GL context";
        // The context must be current and handed to the render system before the first frame is
        // stepped.
        engine->GetSystem<UIRenderSystem>()->UseGraphics(context);
        Image& background = ImageElement("Background", {}, {1080, 1920});
        background.color = {0.1f, 0.1f, 0.1f, 1};
    }
    // Runs one frame over a black screen and keeps what it drew.
    void DrawFrame() {
        // Cleared before the step, since the frame is drawn on top of whatever the shared context
        // still holds from an earlier test.
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        StepFrames(1);
        pixels.assign(static_cast<size_t>(Screen::width) * Screen::height * 4, 0);
        // Rows must follow each other without padding, because At() computes its index from the
        // width alone.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, Screen::width, Screen::height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    }
    Rgb At(Vector2 pixel) const {
        // GL returns the bottom row first, which matches the UI's upward y, so no flip is needed.
        // On a 540 wide screen (170, 680) starts at byte (680 * 540 + 170) * 4 = 1469480. There is
        // no bounds check: the pixel must lie on the screen.
        size_t i = (static_cast<size_t>(pixel.y) * Screen::width + static_cast<size_t>(pixel.x)) * 4;
        return {pixels[i], pixels[i + 1], pixels[i + 2]};
    }
    void ExpectColour(Vector2 pixel, Rgb expected, const char* what) const {
        Rgb got = At(pixel);
        EXPECT_NEAR(got.r, expected.r, 3) << what;
        EXPECT_NEAR(got.g, expected.g, 3) << what;
        EXPECT_NEAR(got.b, expected.b, 3) << what;
    }
    // Pixels brighter than the background inside and outside a pixel rectangle.
    std::pair<int, int> BrightInsideAndOutside(const Rect& area) const {
        int inside = 0, outside = 0;
        for (int y = 0; y < Screen::height; ++y) {
            for (int x = 0; x < Screen::width; ++x) {
                // Green alone decides: white text counts, while the red button with green 0 and
                // the background with 26 do not.
                if (At({x, y}).g < 128) continue;
                (area.Contains({x + 0.5f, y + 0.5f}) ? inside : outside) += 1;
            }
        }
        return {inside, outside};
    }

    std::vector<uint8_t> pixels;
    // The background colour as read back: 0.1 * 255 = 25.5, which rounds to 26.
    const Rgb background{26, 26, 26};
};

TEST_P(UIRenderTest, ATextAndAButtonAreDrawnWhereTheirRectsSay) {
    // 300 x 150 units: 150 x 75 pixels round (170, 680).
    Image& face = ImageElement("Play", {-200, 400}, {300, 150});
    face.color = Color::Red();
    face.gameObject().AddComponent<Button>();
    // 600 x 300 units: 300 x 150 pixels round (270, 330).
    Text& label = *Element("Label", {0, -300}, {600, 300}).gameObject().AddComponent<Text>();
    label.text = "HH";
    label.fontSize = 200;
    label.color = Color::White();
    label.alignment = TextAnchor::MiddleCenter;
    DrawFrame();

    ExpectColour({170, 680}, {255, 0, 0}, "button centre");
    // The button reaches 75 pixels sideways and 37.5 up from its centre, so (73, 36) is just
    // inside, while 77 across or 40 down is outside.
    ExpectColour({170 + 73, 680 + 36}, {255, 0, 0}, "inside the button's corner");
    ExpectColour({170 + 77, 680}, background, "right of the button");
    ExpectColour({170, 680 - 40}, background, "below the button");

    // The label's rect in pixels: 270 - 150 = 120 and 330 - 75 = 255 for the lower-left corner.
    auto [inside, outside] = BrightInsideAndOutside(Rect{120, 255, 300, 150});
    EXPECT_GT(inside, 1500) << "the label's glyphs";
    EXPECT_EQ(outside, 0) << "nothing bright outside the label's rect";
    // "HH" centred: the gap between the letters and the middle of each bar of an H.
    ExpectColour({270, 330}, background, "between the two letters");

    // Held down: tinted and drawn at 0.95 round its pivot.
    Script().FingerDown(0, {170, 680});
    // One frame both reads the press and draws its effect.
    DrawFrame();
    // The pressed tint multiplies the button's own red, taking 255 down to about 78 percent.
    ExpectColour({170, 680}, {199, 0, 0}, "pressed button centre");
    // The half width shrinks to 75 * 0.95 = 71.25 pixels, so the point at 73 that was red before
    // now shows the background.
    ExpectColour({170 + 73, 680}, background, "edge of the pressed button");
}

TEST_P(UIRenderTest, ShapesAndFillsCoverTheirPartOfTheRect) {
    Image& circle = ImageElement("Circle", {250, 400}, {200, 200});  // radius 50 px round (395, 680)
    circle.shape = Image::Shape::Circle;
    circle.color = Color::Green();
    Image& bar = ImageElement("Bar", {250, 0}, {200, 100});  // 100 x 50 px round (395, 480)
    bar.color = Color::Blue();
    bar.type = Image::Type::Filled;
    bar.fillMethod = Image::FillMethod::Horizontal;
    bar.fillAmount = 0.5f;
    Image& dial = ImageElement("Dial", {-250, 0}, {200, 200});  // round (145, 480)
    dial.color = Color::White();
    dial.type = Image::Type::Filled;
    dial.fillOrigin = 2;  // from the top, clockwise
    dial.fillAmount = 0.25f;
    Image& ring = ImageElement("Ring", {-250, -400}, {200, 200});  // round (145, 280), 5 px thick
    ring.shape = Image::Shape::Ring;
    ring.thickness = 10;
    ring.color = Color::Red();
    Image& arrow = ImageElement("Arrow", {250, -400}, {200, 100});  // round (395, 280), pointing right
    arrow.shape = Image::Shape::Arrow;
    arrow.color = Color::Red();
    DrawFrame();

    ExpectColour({395, 680}, {0, 255, 0}, "circle centre");
    // The point (45, 45) is about 64 pixels from the centre: inside the square rect but outside
    // the radius of 50.
    ExpectColour({395 + 45, 680 + 45}, background, "circle's corner");
    ExpectColour({395 - 25, 480}, {0, 0, 255}, "filled half of the bar");
    ExpectColour({395 + 25, 480}, background, "empty half of the bar");
    // A quarter turn clockwise from the top covers the upper right only; the two samples after
    // this one catch a fill that runs too far or the wrong way round.
    ExpectColour({145 + 25, 480 + 25}, {255, 255, 255}, "first quarter of the dial");
    ExpectColour({145 - 25, 480 + 25}, background, "last quarter of the dial");
    ExpectColour({145 + 25, 480 - 25}, background, "second quarter of the dial");
    // The band lies between 45 and 50 pixels from the centre, so 47 falls in its middle.
    ExpectColour({145, 280 + 47}, {255, 0, 0}, "ring's band");
    ExpectColour({145, 280}, background, "ring's hole");
    ExpectColour({395 + 45, 280}, {255, 0, 0}, "arrow's tip");
    // Ten pixels short of the tip the head has already narrowed to less than 20 pixels either side
    // of the axis.
    ExpectColour({395 + 40, 280 + 20}, background, "beside the arrow's tip");
    ExpectColour({395 - 40, 280}, {255, 0, 0}, "arrow's shaft");
    ExpectColour({395 - 40, 280 + 20}, background, "above the shaft");
    // The background and the five elements must share one batch, although their shapes and fills
    // differ; state that changes per element would split it.
    EXPECT_EQ(engine->GetSystem<UIRenderSystem>()->LastDrawCalls(), 1);
}

// The suffix names the API in each test's name; such names may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Apis, UIRenderTest,
                         ::testing::Values(GraphicsContext::Api::OpenGL33, GraphicsContext::Api::OpenGLES30),
                         [](const auto& api) {
                             return api.param == GraphicsContext::Api::OpenGL33 ? "GL33" : "GLES30";
                         });

}  // namespace
}  // namespace hh

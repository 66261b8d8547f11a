// What the hosts hand the game: the desktop's pacing of ticks, window events turned into touches
// in design units and lifecycle calls, the scripted input of a headless run, and the exit question
// drawn in the game.
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "data/Language.h"
#include "engine/action/MoveBy.h"
#include "engine/app/Application.h"
#include "engine/app/ExitConfirmLayer.h"
#include "engine/event/EventDispatcher.h"
#include "engine/platform/headless/ScriptedInput.h"
#include "engine/platform/sdl/FramePacer.h"
#include "engine/platform/sdl/SdlInput.h"
#include "engine/scene/Sprite.h"
#include "engine/store/KeyValueStore.h"
#include "host/ExitQuestion.h"
#include "support/FrameTest.h"
#include "support/TestEnv.h"

using engine::FramePacer;
using engine::SdlInput;
using engine::Vec2;

// Plays the operating system's part towards the game and checks what the game gets. The pacer is
// given elapsed seconds and answers with a number of ticks. SDL events go through SdlInput, which
// returns what the host must do and passes touches, keys and wheel steps to listeners on the
// running scene; these write them down as strings, and the tests run a tick before comparing them.
// The exit question is driven by taps and queued keys, and its callback counts the yes answers.
TEST(FramePacer, TicksFollowRealTimeAndStallsAreDropped) {
    const double t = FramePacer::kTickSeconds;
    struct Step {
        double elapsed;
        int ticks;
    };
    // Time short of a tick is carried over: 2.5 ticks' time gives 2 and keeps a half, and the next
    // half makes 1. After a stall nothing whole is owed: 10 ticks' time gives 4, and the 0.2 after
    // it gives 0, where a kept backlog would give more ticks at once.
    const std::vector<std::vector<Step>> runs = {
        {{t, 1}, {t, 1}, {t, 1}},                   // a 60 Hz display
        {{t / 2, 0}, {t / 2, 1}, {t / 2, 0}},       // a 120 Hz display: every other frame
        {{2.5 * t, 2}, {0.5 * t, 1}},               // behind by half a tick, caught up
        {{10 * t, 4}, {0.2 * t, 0}, {0.8 * t, 1}},  // a stall: four ticks, the rest dropped
        {{60.0, 4}, {t, 1}},                        // a minute away is not replayed
        {{-1.0, 0}, {t, 1}},                        // a clock that went back adds nothing
    };
    for (const auto& run : runs) {
        // Each run needs a pacer of its own, because leftover time from the run before would shift
        // its counts.
        FramePacer pacer;
        for (const Step& s : run)
            EXPECT_EQ(pacer.advance(s.elapsed), s.ticks) << s.elapsed / t << " ticks' time";
    }
    FramePacer pacer;
    pacer.advance(0.9 * t);
    pacer.dropBacklog();
    // Had the 0.9 been kept, 1.4 ticks' time would give a tick here. With it dropped, half a tick
    // has passed and half is still to wait.
    EXPECT_EQ(pacer.advance(0.5 * t), 0);
    EXPECT_NEAR(pacer.untilNextTick(), 0.5 * t, 1e-12);
}

namespace {

// Writes down the touches a screen would hear.
class InputTest : public frametest::FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        // The listeners below are tied to this scene, so it has to be running before they are
        // added.
        scene = runScene();
        auto* l = engine::EventListenerTouchOneByOne::create();
        l->onTouchBegan = [this](engine::Touch* t, engine::Event*) {
            heard.push_back("began " + describe(t));
            // True claims the touch, as its moves and its end are to be heard here too.
            return true;
        };
        l->onTouchMoved = [this](engine::Touch* t, engine::Event*) {
            heard.push_back("moved " + describe(t));
        };
        l->onTouchEnded = [this](engine::Touch* t, engine::Event*) {
            heard.push_back("ended " + describe(t));
        };
        l->onTouchCancelled = [this](engine::Touch* t, engine::Event*) {
            heard.push_back("cancelled " + describe(t));
        };
        director().getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, scene);
        auto* keys = engine::EventListenerKeyboard::create();
        // Only the keys named here are written down; another key leaves no entry in heard.
        keys->onKeyReleased = [this](engine::KeyCode k, engine::Event*) {
            if (k == engine::KeyCode::Back) heard.push_back("back");
            if (k == engine::KeyCode::Left) heard.push_back("left");
            if (k == engine::KeyCode::PageDown) heard.push_back("page down");
            if (k == engine::KeyCode::Enter) heard.push_back("enter");
            if (k == engine::KeyCode::Num2) heard.push_back("2");
            if (k == engine::KeyCode::P) heard.push_back("p");
        };
        director().getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, scene);
        auto* wheel = engine::EventListenerMouse::create();
        wheel->onMouseScroll = [this](engine::EventMouse* m) {
            heard.push_back("wheel " + std::to_string(int(m->getScrollX())) + "," +
                            std::to_string(int(m->getScrollY())));
        };
        wheel->onMouseMove = [this](engine::EventMouse* m) {
            Vec2 p = m->getLocation();
            heard.push_back("hover " + std::to_string(int(std::lround(p.x))) + "," +
                            std::to_string(int(std::lround(p.y))));
        };
        wheel->onMouseLeave = [this](engine::EventMouse*) { heard.push_back("left the window"); };
        director().getEventDispatcher()->addEventListenerWithSceneGraphPriority(wheel, scene);
    }
    // Gives "id x,y" in design units, where y grows upwards. Scaling seldom lands on whole
    // numbers, so the position is rounded: pixel 218 lies at -0.96 and reads -1, where a plain
    // cast would make it 0.
    static std::string describe(engine::Touch* t) {
        Vec2 p = t->getLocation();
        return std::to_string(t->getID()) + " " + std::to_string(int(std::lround(p.x))) + "," +
               std::to_string(int(std::lround(p.y)));
    }

    // Uses the fixture's present fit and window, so a test that changes them changes how later
    // events are placed. The returned action is what the host would have to carry out.
    SdlInput::Action feed(const SDL_Event& e) { return input.handle(e, fit, window); }
    // Positions are window pixels with y growing downwards. A which of SDL_TOUCH_MOUSEID marks a
    // mouse event that SDL made from a finger; 0 stands for a real mouse.
    SDL_Event mouseButton(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.which = which;
        e.button.x = x;
        e.button.y = y;
        return e;
    }
    SDL_Event mouseMotion(int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.which = which;
        e.motion.x = x;
        e.motion.y = y;
        return e;
    }
    // Unlike the mouse, a finger's position is a fraction of the window from 0 to 1, so 0.5, 0.5
    // is the middle, 360,640 in design units.
    SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID device = 1) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = device;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    }
    SDL_Event window_(Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        return e;
    }
    // The repeat field stays 0, which makes this a first press; tests of a held key set it
    // themselves.
    SDL_Event key(Uint32 type, SDL_Keycode sym) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = sym;
        return e;
    }

    // A 1000 x 1000 window: the design area at 0.78125, with 218.75-pixel borders left and right.
    engine::Size window{1000, 1000};
    // Height is the tighter side: 1000 / 1280 is 0.78125 against 1000 / 720, about 1.39. The
    // picture is then 562.5 pixels wide, and the other 437.5 are split between the two borders.
    engine::ShowAllFit fit = engine::ShowAllFit::compute(1000, 1000, 720, 1280);
    SdlInput input;
    engine::Scene* scene = nullptr;
    // Entries stand in the order they were heard, and the tests compare that order too.
    std::vector<std::string> heard;
};

TEST_F(InputTest, ShowAllFitOnPhoneScreens) {
    struct Case {
        float w, h, scale, borderX, borderY;
    };
    // On 1080 x 2340 the width decides: 1080 / 720 is 1.5, the picture is 1920 high, and the 420
    // pixels left over make 210 above and below.
    const Case cases[] = {
        {1080, 1920, 1.5f, 0, 0},
        {1080, 2340, 1.5f, 0, 210},
        {1600, 2560, 2.0f, 80, 0},
        {450, 800, 0.625f, 0, 0},
    };
    for (const Case& c : cases) {
        // Fit and window have to change together: a finger's fraction is turned into pixels by the
        // one and into design units by the other.
        fit = engine::ShowAllFit::compute(c.w, c.h, 720, 1280);
        window = {c.w, c.h};
        EXPECT_FLOAT_EQ(fit.scale, c.scale) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(fit.offsetX, c.borderX) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(fit.offsetY, c.borderY) << c.w << "x" << c.h;
        // The top-left corner of the picture is the design space's (0, 1280), whatever the screen.
        heard.clear();
        // Dividing the border by the window size gives the fraction at which the picture begins.
        // The release mirrors it to the bottom right corner, which is (720, 0) because y is turned
        // over.
        feed(finger(SDL_FINGERDOWN, 1, c.borderX / c.w, c.borderY / c.h));
        feed(finger(SDL_FINGERUP, 1, 1 - c.borderX / c.w, 1 - c.borderY / c.h));
        tick();
        EXPECT_EQ(heard, (std::vector<std::string>{"began 1 0,1280", "ended 1 720,0"}))
            << c.w << "x" << c.h;
    }
}

TEST_F(InputTest, MouseIsOneTouchWhileItsButtonIsHeldAndARestingPointerOtherwise) {
    feed(mouseButton(SDL_MOUSEBUTTONDOWN, 500, 500));
    tick();
    // This point would read 424,768; its absence from the list below shows that the later move
    // replaced it.
    feed(mouseMotion(550, 400));
    feed(mouseMotion(600, 300));  // two moves in one tick: the latest is heard
    tick();
    // Pixel 218 is just outside the picture, which begins at 218.75. The touch ends there all the
    // same instead of being lost in the border.
    feed(mouseButton(SDL_MOUSEBUTTONUP, 218, 0));
    tick();
    // Where the button came up, the pointer rests.
    EXPECT_EQ(heard, (std::vector<std::string>{"began 0 360,640", "moved 0 488,896",
                                               "ended 0 -1,1280", "hover -1,1280"}));
    heard.clear();
    feed(mouseMotion(10, 10));
    feed(mouseMotion(500, 500));  // no button held: a hover, the latest of the tick
    tick();
    feed(window_(SDL_WINDOWEVENT_LEAVE));
    feed(mouseMotion(520, 520, SDL_TOUCH_MOUSEID));  // SDL's copy of a finger: no hover
    tick();
    EXPECT_EQ(heard, (std::vector<std::string>{"hover 360,640", "left the window"}));
    EXPECT_EQ(input.touchesDown(), 0u);
}

TEST_F(InputTest, FingersAreTouchesAndTheMouseMadeFromThemIsDropped) {
    // Fingers are numbered from 1 in the order they land, whatever id SDL gives them: 77 becomes
    // touch 1 and 78 becomes touch 2. Number 0 is the mouse's.
    feed(finger(SDL_FINGERDOWN, 77, 0.5f, 0.5f));
    feed(
        mouseButton(SDL_MOUSEBUTTONDOWN, 500, 500, SDL_TOUCH_MOUSEID));  // SDL's copy of the finger
    tick();
    feed(finger(SDL_FINGERDOWN, 78, 0.25f, 0.75f));
    feed(mouseMotion(520, 520, SDL_TOUCH_MOUSEID));
    tick();
    feed(finger(SDL_FINGERUP, 77, 0.5f, 0.5f));
    feed(finger(SDL_FINGERUP, 78, 0.25f, 0.75f));
    feed(mouseButton(SDL_MOUSEBUTTONUP, 500, 500, SDL_TOUCH_MOUSEID));
    tick();
    EXPECT_EQ(heard, (std::vector<std::string>{"began 1 360,640", "began 2 40,320",
                                               "ended 1 360,640", "ended 2 40,320"}));
    // Touches SDL makes from the mouse are dropped too.
    feed(finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f, SDL_MOUSE_TOUCHID));
    tick();
    // Still the four entries from before: the finger made from the mouse added none.
    EXPECT_EQ(heard.size(), 4u);
    EXPECT_EQ(input.touchesDown(), 0u);
}

TEST_F(InputTest, EscapeIsTheBackKeyAndF11AsksForFullScreen) {
    // Escape asks nothing of the host, since it goes to the game as the Back key. F11 is the
    // host's own affair and comes back as an action.
    EXPECT_EQ(feed(key(SDL_KEYDOWN, SDLK_ESCAPE)), SdlInput::Action::None);
    feed(key(SDL_KEYUP, SDLK_ESCAPE));
    tick();
    EXPECT_EQ(heard, (std::vector<std::string>{"back"}));
    EXPECT_EQ(feed(key(SDL_KEYDOWN, SDLK_F11)), SdlInput::Action::ToggleFullscreen);
    SDL_Event repeat = key(SDL_KEYDOWN, SDLK_F11);
    // If repeats counted, holding F11 would switch the window back and forth.
    repeat.key.repeat = 1;
    EXPECT_EQ(feed(repeat), SdlInput::Action::None);
}

// The menu keys act when pressed, once however long they are held; the wheel comes as steps,
// turned back on a flipped wheel, and touch pads' made-up wheels are dropped.
TEST_F(InputTest, MenuKeysAndTheWheel) {
    feed(key(SDL_KEYDOWN, SDLK_LEFT));
    SDL_Event held = key(SDL_KEYDOWN, SDLK_LEFT);
    held.key.repeat = 1;
    feed(held);
    feed(key(SDL_KEYUP, SDLK_LEFT));
    // From here on the keys are pressed and not released, yet they are heard: a menu key reaches
    // onKeyReleased from its key down alone. That is also why the release of Left above adds no
    // second entry.
    feed(key(SDL_KEYDOWN, SDLK_PAGEDOWN));
    feed(key(SDL_KEYDOWN, SDLK_KP_ENTER));
    feed(key(SDL_KEYDOWN, SDLK_KP_2));
    feed(key(SDL_KEYDOWN, SDLK_p));
    // This key means nothing to the listener and leaves no entry.
    feed(key(SDL_KEYDOWN, SDLK_a));
    SDL_Event w{};
    w.type = SDL_MOUSEWHEEL;
    w.wheel.y = -2;
    feed(w);
    // On a flipped wheel the sign is turned round, so 1 is heard as -1.
    w.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    w.wheel.y = 1;
    feed(w);
    // The same event, now marked as coming from a touch device, adds no third wheel entry.
    w.wheel.which = SDL_TOUCH_MOUSEID;
    feed(w);
    tick();
    EXPECT_EQ(heard, (std::vector<std::string>{"left", "page down", "enter", "2", "p", "wheel 0,-2",
                                               "wheel 0,-1"}));
}

TEST_F(InputTest, LifecycleFromWindowEvents) {
    struct Case {
        Uint8 event;
        SdlInput::Action action;
    };
    // The rows run in order through one input, so each answer depends on the state the earlier
    // rows left. Losing focus and being minimised lead to the background once between them, and
    // regaining focus does not end it while the window is still minimised. The second minimise
    // comes without a loss of focus and is enough by itself.
    const Case cases[] = {
        {SDL_WINDOWEVENT_FOCUS_LOST, SdlInput::Action::EnterBackground},
        {SDL_WINDOWEVENT_MINIMIZED, SdlInput::Action::None},     // already in the background
        {SDL_WINDOWEVENT_FOCUS_GAINED, SdlInput::Action::None},  // still minimised
        {SDL_WINDOWEVENT_RESTORED, SdlInput::Action::EnterForeground},
        {SDL_WINDOWEVENT_MINIMIZED, SdlInput::Action::EnterBackground},
        {SDL_WINDOWEVENT_RESTORED, SdlInput::Action::EnterForeground},
        {SDL_WINDOWEVENT_MOVED, SdlInput::Action::None},
        {SDL_WINDOWEVENT_CLOSE, SdlInput::Action::Quit},
    };
    // The event is a Uint8, which a stream would print as a character, so it is cast to show its
    // number.
    for (const Case& c : cases) EXPECT_EQ(feed(window_(c.event)), c.action) << int(c.event);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    EXPECT_EQ(feed(quit), SdlInput::Action::Quit);
}

TEST_F(InputTest, GoingToTheBackgroundCancelsHeldTouchesAndRefusesNewOnes) {
    feed(mouseButton(SDL_MOUSEBUTTONDOWN, 500, 500));
    feed(finger(SDL_FINGERDOWN, 9, 0.5f, 0.25f));
    tick();
    EXPECT_EQ(feed(window_(SDL_WINDOWEVENT_FOCUS_LOST)), SdlInput::Action::EnterBackground);
    // These four arrive in the background and none is heard: the releases belong to touches
    // already cancelled, the new press is refused, and Escape gives no Back. The cancelled entries
    // carry the positions where the touches were last held.
    feed(mouseButton(SDL_MOUSEBUTTONUP, 500, 500));
    feed(finger(SDL_FINGERUP, 9, 0.5f, 0.25f));
    feed(mouseButton(SDL_MOUSEBUTTONDOWN, 500, 500));
    feed(key(SDL_KEYUP, SDLK_ESCAPE));
    tick();
    EXPECT_EQ(heard, (std::vector<std::string>{"began 0 360,640", "began 1 360,960",
                                               "cancelled 0 360,640", "cancelled 1 360,960"}));
}

// The application's side of the lifecycle, counted.
struct CountingApp : engine::Application {
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override { ++background; }
    void applicationWillEnterForeground() override { ++foreground; }
    int background = 0, foreground = 0;
};

using engine::ScriptedEvent;

// The point matters only to touches; Back, Background and Foreground leave it at the default.
ScriptedEvent ev(int64_t frame, ScriptedEvent::Kind kind, Vec2 p = {}) {
    ScriptedEvent e;
    e.frame = frame;
    e.kind = kind;
    e.point = p;
    return e;
}

TEST_F(InputTest, ScriptedInputActsLikeOneFinger) {
    using K = ScriptedEvent::Kind;
    // Several events may share a frame, and they are taken in the order listed.
    engine::ScriptedInput script({
        ev(1, K::Move, {1, 1}),  // no touch down: dropped
        ev(1, K::Down, {10, 10}),
        ev(1, K::Down, {20, 20}),  // a second finger is not what a script drives
        ev(2, K::Move, {11, 11}),
        ev(2, K::Move, {12, 12}),  // the latest move of the frame
        ev(3, K::Back),
        ev(4, K::Background),
        ev(4, K::Background),    // twice is once
        ev(5, K::Up, {12, 12}),  // the touch was cancelled with the background
        ev(6, K::Foreground),
        ev(7, K::Down, {30, 30}),
        ev(7, K::Up, {30, 30}),
    });
    CountingApp app;
    std::vector<std::string> dumps;
    for (int64_t f = 1; f <= 7; ++f) {
        // Applied before the tick, so a frame's events are heard within that same frame.
        script.applyFrame(f, &app, dumps);
        director().startAnimation();  // the counting app does not stop the director
        tick();
    }
    EXPECT_EQ(app.background, 1);
    EXPECT_EQ(app.foreground, 1);
    // The cancel comes at 12,12, the last place the finger was moved to, and the Up of frame 5 has
    // no entry. The press in frame 7 begins a new touch, which shows that input is accepted again
    // after the return.
    EXPECT_EQ(heard,
              (std::vector<std::string>{"began 0 10,10", "moved 0 12,12", "back",
                                        "cancelled 0 12,12", "began 0 30,30", "ended 0 30,30"}));
    EXPECT_EQ(script.lastFrame(), 7);
}

class ExitConfirmTest : public frametest::FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        scene = runScene();
    }
    bool asking() const { return engine::ExitConfirmLayer::isShown(); }
    // Passes on show's answer: true if the question was put up, false if it could not be or was
    // already there.
    bool ask() {
        return engine::ExitConfirmLayer::show(host::exitQuestion(), [this] { ++yes; });
    }
    engine::Scene* scene = nullptr;
    // A count and not a flag, so an answer given twice would show. The design area's middle is
    // (360, 640), which puts the two answers below at x 220 and 500, y 580.
    int yes = 0;
    // The answers sit 140 units left and right of the middle, 60 below it.
    const Vec2 yesAt{220, 580}, noAt{500, 580};
};

TEST_F(ExitConfirmTest, YesEndsNoAndTheBackKeyClose) {
    ASSERT_TRUE(ask());
    EXPECT_TRUE(asking());
    tap({360, 1100});  // neither answer: still asking
    EXPECT_TRUE(asking());
    tap(noAt);
    EXPECT_FALSE(asking());
    EXPECT_EQ(yes, 0);

    ASSERT_TRUE(ask());
    // Back is queued and takes effect in the tick. It closes the question as No does, without
    // running the callback.
    director().queueKeyBack();
    tick();
    EXPECT_FALSE(asking());
    EXPECT_EQ(yes, 0);

    ASSERT_TRUE(ask());
    tap(yesAt);
    EXPECT_EQ(yes, 1);
    EXPECT_FALSE(asking());
    // Closing takes the whole layer off the scene, so repeated questions leave nothing behind.
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(ExitConfirmTest, DrawnWithTheGamesBoardAndButtons) {
    ASSERT_TRUE(ask());
    auto* layer = scene->getChildByTag(engine::ExitConfirmLayer::kTag);
    ASSERT_NE(layer, nullptr);
    // The dimming, the board, the two looks of each of the two buttons, the question and the
    // two answers.
    EXPECT_EQ(layer->getChildrenCount(), 9u);
    int sprites = 0;
    for (const auto& child : layer->getChildren())
        sprites += dynamic_cast<engine::Sprite*>(child.get()) != nullptr;
    // The board and the four button looks are sprites; the dimming and the three texts are not.
    EXPECT_EQ(sprites, 5);
}

TEST_F(ExitConfirmTest, AnAnswerIsATouchThatBeganAndEndedOnIt) {
    ASSERT_TRUE(ask());
    press(yesAt);
    moveTo(noAt);
    release(noAt);  // began on yes, ended on no: neither
    EXPECT_TRUE(asking());
    // A touch the system cancels is not an answer, even when it began and ended on the same
    // button.
    press(noAt);
    cancel(noAt);
    EXPECT_TRUE(asking());
    tap(noAt);
    EXPECT_FALSE(asking());
    EXPECT_EQ(yes, 0);
}

TEST_F(ExitConfirmTest, AskedOnceAndTheGameRunsOnUnderIt) {
    auto* piece = engine::Node::create();
    scene->addChild(piece);
    // 60 units in a second is one unit a tick, so 30 ticks bring the piece to about 30. The
    // tolerance allows for a tick or so at the start.
    piece->runAction(engine::MoveBy::create(1.0f, {60, 0}));
    ASSERT_TRUE(ask());
    EXPECT_FALSE(ask()) << "a second request while it is up asks nothing more";
    tick(30);
    EXPECT_NEAR(piece->getPosition().x, 30, 1.5) << "actions go on while the question is up";
    EXPECT_TRUE(asking());
    tap(noAt);
    EXPECT_TRUE(ask()) << "asked again once answered";
}

// The keys stop at the question: a screen's own listener (its focus would press the buttons under
// the question) hears none while it is up. The arrows pick an answer and Enter gives it.
TEST_F(ExitConfirmTest, KeysStopAtTheQuestionAndTheArrowsPickAnAnswer) {
    // Stands in for a game screen under the question, with a key listener that would count
    // whatever got past.
    auto* screen = engine::Node::create();
    scene->addChild(screen);
    int heard = 0;
    auto* keys = engine::EventListenerKeyboard::create();
    keys->onKeyReleased = [&](engine::KeyCode, engine::Event*) { ++heard; };
    director().getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, screen);
    using K = engine::KeyCode;
    struct Case {
        std::vector<K> keys;
        bool answered;
        int yes;
    };
    // Enter and Space answer only once an arrow has picked something. The arrows follow the
    // buttons' places, Left for yes and Right for no, and the last one pressed counts: Right,
    // Left, Enter gives yes.
    const Case cases[] = {
        {{K::Enter, K::Space, K::Up, K::P}, false, 0},  // nothing picked: nothing answered
        {{K::Right, K::Enter}, true, 0},
        {{K::Left, K::Right, K::Space}, true, 0},
        {{K::Right, K::Left, K::Enter}, true, 1},
    };
    for (const Case& c : cases) {
        yes = 0;
        ASSERT_TRUE(ask());
        for (K key : c.keys) {
            director().queueKey(key);
            // One tick for each key, so a pick has been taken in before the key that confirms it
            // arrives.
            tick();
        }
        EXPECT_EQ(asking(), !c.answered) << c.keys.size() << " keys";
        EXPECT_EQ(yes, c.yes) << c.keys.size() << " keys";
        // The first row leaves the question open. It has to be closed here, or the next row's ask
        // would be refused.
        if (asking()) tap(noAt);
    }
    EXPECT_EQ(heard, 0) << "the screen under the question heard a key";
    // Without this check, a listener that never worked at all would pass the one above.
    director().queueKey(K::Enter);
    tick();
    EXPECT_EQ(heard, 1) << "with the question gone the screen hears keys again";
}

TEST(ExitConfirm, NothingToShowItOn) {
    // After the reset there is no running scene to put the layer on, so show refuses and nothing
    // counts as shown.
    engine::Director::getInstance().reset();
    EXPECT_FALSE(engine::ExitConfirmLayer::show(host::exitQuestion(), [] {}));
    EXPECT_FALSE(engine::ExitConfirmLayer::isShown());
}

TEST(ExitConfirm, TheWordsFollowTheLanguage) {
    // A fresh folder keeps anything stored by another run from bearing on the language chosen
    // here.
    engine::KeyValueStore::setStoreFolder(testenv::makeTempDir("exit-words"));
    struct Case {
        Strings::Language language;
        const char *question, *yes, *no;
    };
    for (const Case& c : {Case{Strings::kChinese, "退出游戏？", "确定", "取消"},
                          Case{Strings::kEnglish, "Quit the game?", "Yes", "No"}}) {
        // The system language has to be set before startUp, which settles the language in use.
        Language::setSystem(c.language);
        Language::startUp("");
        // Asked for again in each row, since the words are fixed when the question is built.
        const engine::ExitQuestion q = host::exitQuestion();
        EXPECT_EQ(q.question, c.question);
        EXPECT_EQ(q.yes, c.yes);
        EXPECT_EQ(q.no, c.no);
    }
    // The language is shared by the whole process, so Chinese is put back for the tests that
    // follow instead of the last row's English.
    Language::setSystem(Strings::kChinese);
    Language::startUp("");
}

}  // namespace

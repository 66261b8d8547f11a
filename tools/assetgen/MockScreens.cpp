// Mock screens: the pictures placed where the screens place them (design space 720 x 1280,
// origin bottom left), to check sizes and looks together before the game draws them itself.
#include <cmath>
#include <filesystem>

#include "Library.h"

namespace assetgen {

namespace {

// The canvas has these same dimensions in pixels, so one design unit is one pixel.
constexpr double kW = 720, kH = 1280;

// One canvas that is painted in call order: whatever is put later covers what is already there. It
// refers to the library without copying it, so the library must outlive the screen.
class Screen {
public:
    explicit Screen(const Library& lib) : lib_(lib), img_(int(kW), int(kH)) {}

    // Places a picture by its anchor at a design point; rotation in degrees, clockwise.
    void put(const std::string& name, double x, double y, double ax = 0.5, double ay = 0.5,
             double scale = 1.0, double rotation = 0, double alpha = 1) {
        putImage(lib_.get(name), x, y, ax, ay, scale, rotation, alpha);
    }

    // Cairo applies the transforms in the reverse of the order written: the picture is first
    // shifted so its anchor sits at the origin, then scaled, turned about that anchor and moved to
    // the design point. Changing the order would turn or scale it about another point.
    void putImage(const Image& pic, double x, double y, double ax, double ay, double scale,
                  double rotation, double alpha, double clipW = 1.0) {
        cairo_t* cr = img_.cr();
        cairo_save(cr);
        // Design y grows upwards and Cairo's grows downwards, so y 1200 lands 80 pixels below the
        // top edge.
        cairo_translate(cr, x, kH - y);
        cairo_rotate(cr, rotation * M_PI / 180);
        cairo_scale(cr, scale, scale);
        // The anchor is flipped as well: ay 1 gives a shift of 0 and hangs the picture by its top
        // edge, while ay 0 shifts it up by its full height and stands it on its bottom edge.
        cairo_translate(cr, -ax * pic.width(), -(1 - ay) * pic.height());
        // The clip is cut from the left in the picture's own pixels, before scaling: clipW 0.64 on
        // a picture 400 wide shows its first 256 columns, and 0 shows nothing.
        cairo_rectangle(cr, 0, 0, pic.width() * clipW, pic.height());
        cairo_clip(cr);
        // Set after the transforms, because Cairo fixes a source to the coordinates in force at
        // this moment.
        cairo_set_source_surface(cr, pic.surface(), 0, 0);
        cairo_paint_with_alpha(cr, alpha);
        cairo_restore(cr);
    }

    // A digit-strip label: the text's cells side by side, anchored as a whole.
    void digits(const std::string& strip, int cw, int ch, const std::string& text, double x,
                double y, double ax = 0.5, double scale = 1.0) {
        const Image& s = lib_.get(strip);
        // The width after scaling, used to anchor the label as a whole: "12" with cells of 40 at
        // scale 0.6 is 48 wide, so centred on x 90 its cells start at 66 and 90.
        const double width = cw * double(text.size()) * scale;
        cairo_t* cr = img_.cr();
        for (size_t i = 0; i < text.size(); ++i) {
            // The text may hold only the characters 0 to 9, since the value is used directly as
            // the cell number in the strip.
            const int d = text[i] - '0';
            cairo_save(cr);
            // The label is always centred vertically on y; only the horizontal anchor can be
            // chosen.
            const double left = x - ax * width + i * cw * scale, top = kH - y - ch * scale / 2;
            cairo_translate(cr, left, top);
            cairo_scale(cr, scale, scale);
            cairo_rectangle(cr, 0, 0, cw, ch);
            cairo_clip(cr);
            // Slides the strip left until the wanted cell lies under the clip: digit 3 with cells
            // of 40 moves it by 120. The clip hides the neighbouring digits.
            cairo_set_source_surface(cr, s.surface(), -d * cw, 0);
            cairo_paint(cr);
            cairo_restore(cr);
        }
    }

    // Darkens everything painted so far, so it must come after the background and before whatever
    // should stay bright.
    void dim(double alpha) {
        cairo_set_source_rgba(img_.cr(), 0, 0, 0, alpha);
        cairo_paint(img_.cr());
    }

    void text(const std::string& t, double x, double y, double size) {
        TextStyle s;
        s.size = size;
        s.bold = false;
        drawText(img_.cr(), t, x, kH - y, s);
    }

    // One frame of a sheet, as a picture of its own.
    ImagePtr frame(const std::string& sheet, int index) const {
        // Draws the frame anew with the sheet's own function instead of cutting it from the
        // finished texture. The index is passed on as it is, so callers must pick one within the
        // sheet's count.
        for (const Sheet& s : lib_.sheets) {
            if (s.png != sheet) continue;
            auto f = std::make_unique<Image>(s.frameWidth, s.frameHeight);
            s.drawFrame(*f, index);
            return f;
        }
        throw std::runtime_error("no sheet " + sheet);
    }

    // Does not create the folder; writeMockScreens does that before the first save.
    void save(const std::string& folder, const std::string& name) {
        writePngFile((std::filesystem::path(folder) / name).string(), img_);
    }

private:
    const Library& lib_;
    Image img_;
};

std::string item(int t) {
    return "images/items/item" + std::to_string(t) + ".png";
}

void startScreen(Screen& s, bool panelOpen) {
    s.put("images/game/bg_main.jpg", 360, 640);
    s.put("images/game/btn_close.png", 640, 1200);
    s.put("images/game/btn_about.png", 80, 1200);
    s.put("images/game/img_logo.png", 360, 1040);
    // The panel goes in before the option button and is anchored by its left edge at the button's
    // centre, so the button covers that end.
    if (panelOpen) {
        s.put("images/game/img_bg_btn.png", 80, 100, 0, 0.5);
        s.put("images/game/btn_sound_s.png", 200, 100);
        s.put("images/game/btn_music.png", 310, 100);
    }
    s.put("images/game/btn_option.png", 80, 100);
    s.put("images/game/btn_enter.png", 360, 540, 0.5, 0.5, 1.1);
    s.put("images/game/btn_end_start.png", 360, 320);
    s.put("images/game/info_bh.png", 360, 170, 0.5, 0.5, 1.2);
}

// Paints the heap first and the frames, labels and counters over it. The time bar is left to
// timeBar, which callers run afterwards.
void gameScreen(Screen& s, bool endless) {
    s.put("images/game/bg.jpg", 360, 640);
    // a settled heap: rows of pieces, a few items among them
    const ImagePtr light = s.frame("effects/light2.png", 3);
    // Fixed seeds give the same heap on each run, so two renderings can be compared; the endless
    // mode has its own heap.
    uint32_t seed = endless ? 77 : 11;
    for (int row = 0; row < 8; ++row)
        for (int col = 0; col < 8; ++col) {
            // Unsigned arithmetic wraps at 32 bits, which this generator relies on.
            seed = seed * 1664525u + 1013904223u;
            // Taken from the upper bits, because the lowest bits of such a generator repeat after
            // very few steps.
            int type = int((seed >> 16) % 5);
            // Hits cells 5, 22, 39 and 56 of the 64, which become items 6, 5, 8 and 8.
            if ((row * 8 + col) % 17 == 5) type = 5 + (row + col) % 4;
            const double x = 46 + col * 89 + (row % 2) * 40, y = 207 + row * 80;
            // Odd rows are shifted by 40, so their last piece would stand at 46 + 623 + 40 = 709
            // and is dropped; in even rows it stands at 669 and stays.
            if (x > 700) continue;
            s.put(item(type), x, y);
            if (type >= 5) s.putImage(*light, x, y, 0.5, 0.5, 0.85, 0, 1);
        }
    // Hung by its top edge 15 units above the screen, so that strip of it is cut off.
    s.put("images/game/frame_up.png", 360, 1295, 0.5, 1);
    s.put("images/game/img_bg_timebar.png", 360, 1253);
    s.put("images/game/img_pass_frame.png", 255, 1190);
    s.put(endless ? "images/game/img_score.png" : "images/game/img_pass.png", 90, 1190);
    if (!endless) s.digits("images/game/image_num_400x52.png", 40, 52, "12", 90, 1200, 0.5, 0.6);
    s.digits("images/game/image_num_250x35.png", 25, 35, "12350", 255, 1190);
    s.put("images/game/img_aim_frame.png", 515, 1200);
    s.put(endless ? "images/game/img_high_score.png" : "images/game/img_aim.png", 625, 1200);
    s.digits("images/game/image_num_250x35.png", 25, 35, endless ? "48200" : "3000", 515, 1200);
    s.put("images/game/frame_down.png", 210, 10, 0.5, 0);
    s.put("images/game/img_bomb.png", 80, 90);
    s.put("images/game/img_magic_s.png", 210, 90);
    s.put("images/game/img_stick.png", 335, 90);
    // The counters are anchored at their left end, so a second digit extends to the right and the
    // first stays in place.
    s.digits("images/game/image_num_400x55.png", 40, 55, "2", 100, 50, 0, 0.7);
    s.digits("images/game/image_num_400x55.png", 40, 55, "1", 230, 50, 0, 0.7);
    s.digits("images/game/image_num_400x55.png", 40, 55, "12", 355, 50, 0, 0.7);
    s.put("images/game/btn_pause.png", 640, 80);
    s.put("images/game/txt_miss.png", 300, 520);
    s.digits("images/game/image_num_250x35.png", 25, 35, "50", 200, 760);
    s.put("images/game/txt_addTime.png", 520, 600);
}

// Takes 0 to 100 percent. The left edge is placed where a full, centred bar would begin, and the
// clip shortens the bar from the right; at 0 nothing is painted.
void timeBar(Screen& s, const Library& lib, double percent) {
    const Image& bar = lib.get("images/game/img_timebar.png");
    s.putImage(bar, 360 - bar.width() / 2.0, 1260, 0, 0.5, 1, 0, 1, percent / 100);
}

void levelScreen(Screen& s, const Library& lib) {
    s.put("images/game/bg_pass.jpg", 360, 640);
    s.put("images/game/selectLevelBg.png", 360, 640);
    const double cw = lib.get("images/game/card_1.png").width();
    const double ch = lib.get("images/game/card_1.png").height();
    const double gx = cw / 10, gy = ch / 20;
    // Centres a grid of 3 by 5 cards. The value top is the lower edge of the first row, since
    // cards are anchored at their lower left corner. For a card of 200 x 160 the gaps are 20 and
    // 8, left is 40 and top is 1056 - 160 = 896; the last row then starts at 224, as far from the
    // bottom as the grid is from the top.
    const double left = (kW - 3 * cw - 2 * gx) / 2, top = (kH + 4 * gy + 5 * ch) / 2 - ch;
    const int unlocked = 7;
    // Needs an entry for each unlocked level, because every open card reads its own.
    const int stars[] = {3, 2, 1, 3, 2, 1, 0};
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 3; ++c) {
            const int index = r * 3 + c;
            const double x = left + c * (cw + gx), y = top - r * (ch + gy);
            const bool open = index <= unlocked - 1;
            s.put(open ? (index == 4 ? "images/game/card_2.png" : "images/game/card_1.png")
                       : "images/game/card_3.png",
                  x, y, 0, 0);
            if (!open) continue;
            s.digits("images/game/image_num_400x40.png", 40, 40, std::to_string(index + 1), x + 88,
                     y + 104);
            const int n = stars[index];
            const double sx = x + 88, sy = y + 32;
            // Stars fill from the left: one star takes the left place, two add the middle one and
            // three add the right one. The outer two lean outwards by 14 degrees.
            if (n >= 3) s.put("images/game/img_level_star.png", sx + 47, sy, 0.5, 0.5, 1, 14);
            if (n >= 2) s.put("images/game/img_level_star.png", sx - 2, sy + 8, 0.5, 0.5, 1, 0);
            if (n >= 1) s.put("images/game/img_level_star.png", sx - 50, sy, 0.5, 0.5, 1, -14);
        }
    s.put("images/game/btn_back.png", 60, 1210);
    const double m2 = lib.get("images/game/page_mark2.png").width(), x0 = (kW - 3 * m2) / 2;
    for (int i = 0; i < 3; ++i) s.put("images/game/page_mark2.png", x0 + i * m2, kH / 9);
    // Painted over the first mark, which shows the first page as the current one.
    s.put("images/game/page_mark1.png", x0, kH / 9);
    uint32_t seed = 3;
    for (int i = 0; i < 40; ++i) {
        seed = seed * 1664525u + 1013904223u;
        const double x = (seed >> 8) % 720, y = (seed >> 4) % 1280;
        // The scale runs from 0.4 to 0.4 + 6 * 0.12 = 1.12, so the flakes differ in size.
        s.put("images/game/snow.png", x, y, 0.5, 0.5, 0.4 + (seed % 7) * 0.12, 0, 0.8);
    }
}

// Shared start of the four result and pause boards. It must run first in each of them, since it
// darkens the whole canvas.
void board(Screen& s, const std::string& titlePic) {
    s.dim(0.55);
    s.put("images/pause/bg_board.png", 360, 640);
    s.put(titlePic, 310, 910);
}

void resultBoard(Screen& s) {
    board(s, "images/pause/txt_title_cgcg.png");
    s.put("images/pause/txt_df.png", 360, 810);
    s.digits("images/game/image_num2_400x55.png", 40, 55, "6850", 360, 740);
    s.put("images/pause/txt_zjdf.png", 360, 640);
    s.digits("images/game/image_num2_400x55.png", 40, 55, "7200", 360, 570);
    s.put("images/pause/img_gift.png", 360, 488);
    s.put("images/pause/btnMenu.png", 160, 390);
    s.put("images/pause/btnRestart.png", 360, 390);
    s.put("images/pause/btnContinue.png", 560, 390);
    s.put("images/game/paopao2.png", 190, 1040, 0.5, 0.5, 1, -14);
    // The middle one stands 18 units higher and upright, while its neighbours lean away from it,
    // which makes an arc.
    s.put("images/game/paopao2.png", 360, 1058, 0.5, 0.5, 1, 0);
    s.put("images/game/paopao2.png", 530, 1040, 0.5, 0.5, 1.5, 14);  // still settling
}

void pauseBoard(Screen& s) {
    board(s, "images/pause/txt_title_pause.png");
    s.put("images/pause/btnContinue.png", 360, 700, 0.5, 0.5, 1.3);
    s.put("images/pause/btnRestart.png", 360, 560, 0.5, 0.5, 1.3);
    s.put("images/pause/btnMenu.png", 360, 420, 0.5, 0.5, 1.3);
}

void lostBoard(Screen& s) {
    board(s, "images/pause/txt_title_fail.png");
    s.put("images/pause/txt_df.png", 360, 810);
    s.digits("images/game/image_num2_400x55.png", 40, 55, "2450", 360, 740);
    s.put("images/pause/txt_aim.png", 360, 640);
    s.digits("images/game/image_num2_400x55.png", 40, 55, "3000", 360, 570);
    s.put("images/pause/btnMenu.png", 240, 390);
    s.put("images/pause/btnRestart.png", 480, 390);
}

void overBoard(Screen& s) {
    board(s, "images/pause/txt_title_over.png");
    s.put("images/pause/txt_df.png", 360, 810);
    s.digits("images/game/image_num2_400x55.png", 40, 55, "48200", 360, 740);
    s.put("images/pause/txt_best_endless.png", 360, 640);
    s.digits("images/game/image_num2_400x55.png", 40, 55, "51750", 360, 570);
    s.put("images/pause/btnMenu.png", 240, 390);
    s.put("images/pause/btnAgain.png", 480, 390);
}

}  // namespace

// Each block has a canvas of its own, so nothing carries over between screens and the memory is
// freed before the next one starts. An existing folder is accepted, and missing parents are
// created.
void writeMockScreens(const Library& lib, const std::string& folder) {
    std::filesystem::create_directories(folder);
    {
        Screen s(lib);
        startScreen(s, true);
        s.save(folder, "start.png");
    }
    {
        Screen s(lib);
        startScreen(s, false);
        s.dim(0.5);
        s.put("images/game/bg_about.png", 360, 640);
        s.text(word("about.hint"), 360, 180, 40);
        s.save(folder, "about.png");
    }
    {
        Screen s(lib);
        gameScreen(s, false);
        timeBar(s, lib, 64);
        s.put("images/game/img_readygo.png", 720, 450, 0.5, 0, 1, -45);
        s.save(folder, "game.png");
    }
    {
        Screen s(lib);
        gameScreen(s, true);
        s.put("images/game/timeEffect.png", 360, 640, 0.5, 0.5, 2.5);
        s.save(folder, "game_endless_frozen.png");
    }
    {
        Screen s(lib);
        gameScreen(s, false);
        timeBar(s, lib, 30);
        // Must be kept in a variable until putImage has painted it, because putImage only takes a
        // reference.
        const ImagePtr boom = s.frame("effects/bomb.png", 4);
        s.putImage(*boom, 360, 640, 0.5, 0.5, 4, 0, 1);
        s.save(folder, "game_bomb.png");
    }
    {
        Screen s(lib);
        levelScreen(s, lib);
        s.save(folder, "level.png");
    }
    const std::pair<const char*, void (*)(Screen&)> boards[] = {{"result.png", resultBoard},
                                                                {"pause.png", pauseBoard},
                                                                {"lost.png", lostBoard},
                                                                {"over.png", overBoard}};
    for (const auto& [name, draw] : boards) {
        Screen s(lib);
        // The name is turned into a std::string because comparing two char pointers would compare
        // addresses, not letters. Only the endless result lies over the endless heap.
        gameScreen(s, std::string(name) == "over.png");
        timeBar(s, lib, 0);
        draw(s);
        s.save(folder, name);
    }
    {
        Screen s(lib);
        s.put("bg/jk.jpg", 360, 640);
        s.save(folder, "splash.png");
    }
}

}  // namespace assetgen

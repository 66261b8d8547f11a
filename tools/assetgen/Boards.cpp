// Boards and cards: the result and pause board, the about board, the option panel, the level
// cards with their stars and locks, the page marks and the level page's glass panel.
#include <cmath>
#include <functional>

#include "Assets.h"

namespace assetgen {

namespace {

// A cream panel with a candy-pink rim and polka dots: every board of the game uses this frame.
void boardFrame(Image& img, double x, double y, double w, double h, double radius, Rgb rim) {
    cairo_t* cr = img.cr();
    const int iw = img.width(), ih = img.height();
    // The shapes are functions because a fill or stroke uses up the current path, and each later
    // step needs the outline again. They capture by value, so they hold their own copies of the
    // measures.
    auto outer = [=](cairo_t* c) { roundedRect(c, x, y, w, h, radius); };
    // The inner panel sits 16 pixels in with a corner radius 12 smaller, so the radius passed in
    // must be more than 12; a radius of 56 gives 44.
    auto inner = [=](cairo_t* c) { roundedRect(c, x + 16, y + 16, w - 32, h - 32, radius - 12); };
    softShadow(cr, iw, ih, outer, 0, 8, 12, 0.45);
    outer(cr);
    linear(cr, 0, y, 0, y + h, lighten(rim, 0.35), rim);
    cairo_fill(cr);
    innerGlow(cr, iw, ih, outer, 10, 0.5, darken(rim, 0.4));
    inner(cr);
    linear(cr, 0, y, 0, y + h, hex(0xfffaf2), hex(0xffeedd));
    cairo_fill(cr);
    // The clip cuts the dots off at the inner panel's rounded edge. Without the matching restore
    // it would also cut everything drawn afterwards.
    cairo_save(cr);
    inner(cr);
    cairo_clip(cr);
    // Odd rows shift by 22, half the spacing, to stagger the dots. The first row has (py - y) / 44
    // = 0.68, which truncates to 0, and the second has 1.68, which gives 1.
    for (double py = y + 30; py < y + h; py += 44)
        for (double px = x + 30 + (int((py - y) / 44) % 2) * 22; px < x + w; px += 44) {
            circlePath(cr, px, py, 5);
        }
    setColor(cr, rim, 0.1);
    cairo_fill(cr);
    cairo_restore(cr);
    innerGlow(cr, iw, ih, inner, 14, 0.35, hex(0xc08060));
    inner(cr);
    cairo_set_line_width(cr, 3);
    setColor(cr, hex(0xffffff));
    cairo_stroke(cr);
    gloss(cr, x + w / 2, y + 10, w * 0.4, 8, 0.6);
}

void resultBoard(Image& img) {
    // Leaves 8 pixels free at the left, right and top but 16 below, where the frame's shadow
    // falls. The other boards use the same margins.
    boardFrame(img, 8, 8, img.width() - 16, img.height() - 24, 56, hex(0xff5a9a));
}

// The heading of a board and of its sections: white words rimmed in the board's ink.
TextStyle boardHead(double size, Rgb ink) {
    // Outline and shadow grow with the letters, rounded to whole pixels: size 54 gets an outline
    // of 6 and a shadow of 4, size 36 gets 4 and 3.
    TextStyle t;
    t.size = size;
    t.top = hex(0xffffff);
    t.bottom = hex(0xffe0f4);
    t.outline = ink;
    t.outlineWidth = std::round(size / 9);
    t.shadow = std::round(size / 13.5);
    return t;
}

// A board's title, across its top between two candies.
void boardTitle(Image& img, const char* key, Rgb ink) {
    const double w = img.width();
    const char* text = word(key);
    // Keeps 120 pixels free on each side for the corner candies. On a board 620 wide the title has
    // 380.
    drawText(img.cr(), text, w / 2, 80, fitText(text, boardHead(54, ink), w - 240));
}

// The leave-the-game question's board; the question itself is a label over it, in the player's
// language.
void exitBoard(Image& img) {
    cairo_t* cr = img.cr();
    const double w = img.width();
    boardFrame(img, 8, 8, w - 16, img.height() - 24, 48, hex(0xff5a9a));
    drawCandy(cr, img.width(), img.height(), 4, 64, 62, 50);
    drawCandy(cr, img.width(), img.height(), 1, w - 64, 62, 50);
}

void aboutBoard(Image& img) {
    cairo_t* cr = img.cr();
    const double w = img.width();
    boardFrame(img, 8, 8, w - 16, img.height() - 24, 56, hex(0x9a56e0));
    boardTitle(img, "about.title", hex(0x7a2aa0));
    drawCandy(cr, img.width(), img.height(), 0, 70, 74, 54);
    drawCandy(cr, img.width(), img.height(), 3, w - 70, 74, 54);
    TextStyle body;
    body.size = 29;
    body.bold = false;
    body.top = body.bottom = hex(0x5a3050);
    // Copied once the body's weight and colours are set, so only what differs is changed below.
    TextStyle strong = body;
    strong.bold = true;
    strong.size = 33;
    strong.top = strong.bottom = hex(0xc0306e);
    struct Line {
        const char* key;
        bool strong;
    };
    const Line lines[] = {
        {"about.1", true},   {"about.2", false},  {"about.3", false}, {"about.4", false},
        {"about.5", false},  {"about.6", false},  {"about.7", true},  {"about.8", false},
        {"about.9", false},  {"about.10", false}, {"about.11", true}, {"about.12", false},
        {"about.13", false}, {"about.14", true},
    };
    // One size for each kind of line: the smallest any line of that kind needs to fit.
    for (const Line& l : lines) {
        // A reference, so each fit changes the shared style itself and the next line of that kind
        // starts from the result. The loop has to run over every line before the drawing loop
        // below begins.
        TextStyle& s = l.strong ? strong : body;
        s.size = fitText(word(l.key), s, w - 90).size;
    }
    // The line steps decide where the tools go: 4 strong lines at 46 and 10 body lines at 38 add
    // 564, so y ends at 714 and the icons are centred at 754. They reach down to 797, while the
    // inner panel of this 840 high board ends at 808, so another line needs a taller board or
    // smaller steps.
    double y = 150;
    for (const Line& l : lines) {
        const TextStyle& s = l.strong ? strong : body;
        drawText(cr, word(l.key), w / 2, y, s);
        y += l.strong ? 46 : 38;
    }
    // the three tools of the game as a signature at the bottom
    const int iw = img.width(), ih = img.height();
    drawBombIcon(cr, iw, ih, w / 2 - 130, y + 40, 86, false);
    drawWandIcon(cr, iw, ih, w / 2, y + 40, 86);
    drawHammerIcon(cr, iw, ih, w / 2 + 130, y + 40, 80);
}

// The how-to-play board: four small pictures of the game, each with its line.
const Rgb kHowToInk = hex(0x0c7068);

TextStyle howToLine(double size) {
    // The same colour at top and bottom makes a flat fill, unlike the shaded headings.
    TextStyle t;
    t.size = size;
    t.bold = true;
    t.top = t.bottom = hex(0x5a3050);
    return t;
}

void howToText(cairo_t* cr, const char* key, double cx, double cy, double size, double width) {
    const char* text = word(key);
    drawText(cr, text, cx, cy, fitText(text, howToLine(size), width));
}

// Three touching candies of one colour, the middle one tapped, among candies of other colours.
void howToTap(Image& img, double cy) {
    cairo_t* cr = img.cr();
    const int iw = img.width(), ih = img.height();
    // The candy size s is also the unit of the offsets below, so changing it scales the whole
    // group about (cx, cy).
    const double cx = img.width() / 2.0, s = 78;
    const int others[] = {1, 3, 4, 2};
    const double otherAt[][2] = {{-2.3, 0.3}, {-1.4, 0.7}, {1.4, 0.7}, {2.3, 0.3}};
    // Drawn before the group, so that the three matching candies lie on top where they overlap
    // their neighbours. None of these types is 0, the type of the group.
    for (int i = 0; i < 4; ++i)
        drawCandy(cr, iw, ih, others[i], cx + otherAt[i][0] * s, cy + otherAt[i][1] * s, s);
    // The lower two stand exactly one candy size apart, and the top one is about 1.003 sizes from
    // each, so all three just touch.
    const double groupAt[][2] = {{-0.5, 0.45}, {0.5, 0.45}, {0, -0.42}};
    for (const auto& at : groupAt) drawCandy(cr, iw, ih, 0, cx + at[0] * s, cy + at[1] * s, s);
    // the tap: rings round the top candy and a spark where the finger lands
    for (int r = 0; r < 2; ++r) {
        // The second ring is wider but thinner and fainter: the radii are about 48 and 64 pixels,
        // the line widths 5 and 3, the alphas 0.8 and 0.45. Both centre on the top candy, so its
        // offset of -0.42 is repeated here.
        circlePath(cr, cx, cy - 0.42 * s, s * (0.62 + r * 0.2));
        cairo_set_line_width(cr, 5 - r * 2);
        setColor(cr, hex(0xff4f98), 0.8 - r * 0.35);
        cairo_stroke(cr);
    }
    sparkle(cr, cx + s * 0.25, cy - s * 0.7, 22);
    sparkle(cr, cx + s * 1.0, cy - s * 0.9, 14);
}

// The aim and the draining time bar.
void howToAim(Image& img, double cy) {
    cairo_t* cr = img.cr();
    const int iw = img.width(), ih = img.height();
    // On a board 640 wide the bar runs from 130 to 510, which leaves room for the clock at 80 and
    // the star at 560.
    const double x0 = 130, x1 = img.width() - 130, bh = 30;
    drawClockIcon(cr, iw, ih, x0 - 50, cy, 70);
    roundedRect(cr, x0, cy - bh / 2, x1 - x0, bh, bh / 2);
    setColor(cr, hex(0x5a3050), 0.25);
    cairo_fill(cr);
    // The fill sits 4 pixels inside the trough and covers 45 percent of the bar's length, so the
    // arrow, ending at the middle, stays clear of it.
    roundedRect(cr, x0 + 4, cy - bh / 2 + 4, (x1 - x0) * 0.45, bh - 8, (bh - 8) / 2);
    linear(cr, 0, cy - bh / 2, 0, cy + bh / 2, hex(0x9af070), hex(0x30b040));
    cairo_fill(cr);
    // the drained part, with an arrow showing which way it goes
    cairo_move_to(cr, x0 + (x1 - x0) * 0.62, cy);
    cairo_line_to(cr, x0 + (x1 - x0) * 0.5, cy);
    cairo_set_line_width(cr, 5);
    setColor(cr, hex(0xc0306e));
    cairo_stroke(cr);
    // The stroke emptied the path but kept the colour, so the head matches the shaft. Its tip is
    // at 318 and its base at 332 on a board 640 wide, so it points left, the way the bar empties.
    cairo_move_to(cr, x0 + (x1 - x0) * 0.5 - 2, cy);
    cairo_line_to(cr, x0 + (x1 - x0) * 0.5 + 12, cy - 10);
    cairo_line_to(cr, x0 + (x1 - x0) * 0.5 + 12, cy + 10);
    cairo_close_path(cr);
    cairo_fill(cr);
    drawGoldStar(cr, iw, ih, x1 + 50, cy, 38);
}

// A row of three pictures with their lines below: the skills, the items.
void howToRow(Image& img, double cy, const char* const keys[3],
              const std::function<void(int, double cx)>& icon) {
    // A margin of 35 on each side and three equal columns: a width of 640 gives columns of 190
    // centred at 130, 320 and 510. Each caption may be 176 wide, which keeps neighbours apart.
    const double third = (img.width() - 70) / 3.0;
    for (int i = 0; i < 3; ++i) {
        const double cx = 35 + third * (i + 0.5);
        // The callback gets only the column's index and centre. The caller's function must know
        // the row's height itself, and cy here places just the captions.
        icon(i, cx);
        howToText(img.cr(), keys[i], cx, cy + 70, 26, third - 14);
    }
}

void howToBoard(Image& img) {
    cairo_t* cr = img.cr();
    const double w = img.width();
    const int iw = img.width(), ih = img.height();
    boardFrame(img, 8, 8, w - 16, img.height() - 24, 56, hex(0x22c0b0));
    boardTitle(img, "howto.title", kHowToInk);
    drawCandy(cr, iw, ih, 1, 74, 76, 54);
    drawCandy(cr, iw, ih, 2, w - 74, 76, 54);

    // The heights from here down are fixed for a board 1060 high. The lowest candies of this
    // picture end near 319, above the first caption at 345.
    howToTap(img, 225);
    howToText(cr, "howto.tap", w / 2, 345, 30, w - 80);
    howToText(cr, "howto.points", w / 2, 385, 26, w - 80);

    howToAim(img, 460);
    howToText(cr, "howto.aim", w / 2, 520, 28, w - 80);

    drawText(cr, word("howto.skills"), w / 2, 585, boardHead(36, kHowToInk));
    const char* const skills[3] = {"howto.bomb", "howto.magic", "howto.stick"};
    // The 660 appears both as the row's height and inside the function, and the two must change
    // together or the icons leave their captions. The order of the keys must match the order of
    // the icons, as the index links them.
    howToRow(img, 660, skills, [&](int i, double cx) {
        if (i == 0) drawBombIcon(cr, iw, ih, cx, 660, 86, false);
        if (i == 1) drawWandIcon(cr, iw, ih, cx, 660, 86);
        if (i == 2) drawHammerIcon(cr, iw, ih, cx, 660, 80);
    });

    drawText(cr, word("howto.items"), w / 2, 790, boardHead(36, kHowToInk));
    const char* const items[3] = {"howto.item_hammer", "howto.item_time", "howto.item_coin"};
    // Works like the skills row, with 860 as the height to keep the same in both places.
    howToRow(img, 860, items, [&](int i, double cx) {
        if (i == 0) drawHammerIcon(cr, iw, ih, cx, 860, 70);
        if (i == 1) drawClockIcon(cr, iw, ih, cx, 860, 76);
        if (i == 2) drawCoinIcon(cr, iw, ih, cx, 860, 76);
    });
    // the strip the overlay writes its hint on
    roundedRect(cr, 60, 968, w - 120, 56, 28);
    setColor(cr, hex(0x22c0b0), 0.18);
    cairo_fill(cr);
}

void optionPanel(Image& img) {
    cairo_t* cr = img.cr();
    const double w = img.width(), h = img.height();
    // A radius of half the height rounds the ends fully: a picture 94 high gives a bar of 86 with
    // a radius of 43. The 5 pixels left below hold the shadow.
    auto shape = [=](cairo_t* c) { roundedRect(c, 3, 3, w - 6, h - 8, (h - 8) / 2); };
    softShadow(cr, int(w), int(h), shape, 0, 3, 5, 0.4);
    shape(cr);
    linear(cr, 0, 0, 0, h, hex(0xfff6ff), hex(0xe6ccff));
    cairo_fill(cr);
    innerGlow(cr, int(w), int(h), shape, 10, 0.45, hex(0x7a40b0));
    shape(cr);
    cairo_set_line_width(cr, 3.5);
    setColor(cr, hex(0x8a4ad0));
    cairo_stroke(cr);
}

// A level card: number in the upper half, three star sockets below; the stars sit at
// (88 - 50, 32), (88 - 2, 40), (88 + 47, 32) from its bottom left.
void card(Image& img, int look) {
    cairo_t* cr = img.cr();
    const double w = img.width(), h = img.height();
    // Look 2 is the locked card, grey with a padlock instead of star sockets. Look 1 is gold with
    // a stronger shine and sparkles, and any other value gives the plain pink card.
    const Rgb rim = look == 2 ? hex(0x9aa0b4) : look == 1 ? hex(0xffa020) : hex(0xff5a9a);
    auto outer = [=](cairo_t* c) { roundedRect(c, 4, 3, w - 8, h - 10, 30); };
    auto inner = [=](cairo_t* c) { roundedRect(c, 13, 12, w - 26, h - 28, 22); };
    softShadow(cr, int(w), int(h), outer, 0, 4, 5, 0.4);
    outer(cr);
    linear(cr, 0, 0, 0, h, lighten(rim, 0.35), rim);
    cairo_fill(cr);
    inner(cr);
    if (look == 2)
        linear(cr, 0, 0, 0, h, hex(0xe6e8ee), hex(0xc4c8d4));
    else if (look == 1)
        linear(cr, 0, 0, 0, h, hex(0xfffbe0), hex(0xffe08a));
    else
        linear(cr, 0, 0, 0, h, hex(0xfffcf8), hex(0xffe4ee));
    cairo_fill(cr);
    innerGlow(cr, int(w), int(h), inner, 10, 0.35, darken(rim, 0.3));
    if (look != 2) {
        // In a card of 176 the sockets are centred at y 144, the middle one at 136, which are the
        // 32 and 40 from the bottom given above. Moving a socket means moving the star that is
        // laid over it.
        const double sy = h - 32;
        const double stars[][3] = {{-50, 0, -14}, {-2, -8, 0}, {47, 0, 14}};
        for (auto& s : stars) {
            // Each socket is drawn at the origin of its own moved and turned space. The restore
            // keeps the tilt of one from adding to the next.
            cairo_save(cr);
            cairo_translate(cr, w / 2 + s[0], sy + s[1]);
            cairo_rotate(cr, s[2] * M_PI / 180);
            softStarPath(cr, 0, 0, 21, 11, 5);
            setColor(cr, darken(rim, 0.2), 0.18);
            cairo_fill(cr);
            cairo_restore(cr);
        }
    } else {
        // a padlock where the number would be
        const double cx = w / 2, cy = 80;
        // Starts afresh so that no line joins the arc to an earlier point. With y running down,
        // the angles from pi to 2 pi trace the upper half, and the ends at y 68 are then hidden by
        // the lock's body, which starts at 66.
        cairo_new_sub_path(cr);
        cairo_arc(cr, cx, cy - 12, 22, M_PI, 2 * M_PI);
        cairo_set_line_width(cr, 10);
        setColor(cr, hex(0x6a7084));
        cairo_stroke(cr);
        auto body = [=](cairo_t* c) { roundedRect(c, cx - 34, cy - 14, 68, 54, 12); };
        softShadow(cr, int(w), int(h), body, 0, 3, 4, 0.4);
        body(cr);
        linear(cr, 0, cy - 14, 0, cy + 40, hex(0xffd860), hex(0xe09a10));
        cairo_fill(cr);
        body(cr);
        cairo_set_line_width(cr, 2.5);
        setColor(cr, hex(0x8a5a00));
        cairo_stroke(cr);
        // The round hole and the slot share one path and one fill, so they read as a single
        // keyhole.
        circlePath(cr, cx, cy + 8, 7);
        cairo_rectangle(cr, cx - 3, cy + 8, 6, 16);
        setColor(cr, hex(0x6a4400));
        cairo_fill(cr);
        gloss(cr, cx, cy - 6, 26, 7, 0.6);
    }
    // The outline comes after the fills and glows so that none of them covers its inner half.
    outer(cr);
    cairo_set_line_width(cr, 2.5);
    setColor(cr, darken(rim, 0.35));
    cairo_stroke(cr);
    gloss(cr, w / 2, 22, w * 0.36, 9, look == 1 ? 0.9 : 0.6);
    if (look == 1) {
        sparkle(cr, 30, 30, 12);
        sparkle(cr, w - 28, h * 0.55, 10);
    }
}

void pageMark(Image& img, bool current) {
    cairo_t* cr = img.cr();
    const int w = img.width(), h = img.height();
    const double cx = w / 2.0, cy = h / 2.0;
    if (current) {
        // Both marks centre their dot on the same point, one pixel above the middle, so swapping
        // the pictures doesn't shift it. The current one has a radius of 15, the other 11.
        auto dot = [=](cairo_t* c) { circlePath(c, cx, cy - 1, 15); };
        softShadow(cr, w, h, dot, 0, 2, 3, 0.45);
        dot(cr);
        radial(cr, cx, cy, 2, cx - 4, cy - 6, 15, hex(0xffb6d8), hex(0xff3a8a));
        cairo_fill(cr);
        dot(cr);
        cairo_set_line_width(cr, 3);
        setColor(cr, hex(0xffffff));
        cairo_stroke(cr);
        gloss(cr, cx, cy - 8, 8, 4, 0.8);
    } else {
        // reads on the snowy hills as well as on the sky
        auto dot = [=](cairo_t* c) { circlePath(c, cx, cy - 1, 11); };
        softShadow(cr, w, h, dot, 0, 1.5, 2, 0.35);
        dot(cr);
        radial(cr, cx, cy, 1, cx - 3, cy - 5, 11, hex(0xc8b0f0), hex(0x7a5ac8));
        cairo_fill(cr);
        dot(cr);
        cairo_set_line_width(cr, 2.5);
        setColor(cr, hex(0xffffff), 0.95);
        cairo_stroke(cr);
    }
}

void pagePanel(Image& img) {
    cairo_t* cr = img.cr();
    const double w = img.width(), h = img.height();
    // In a picture of 720 by 1280 this centres the panel at x 28, y 160. Its size is fixed, so a
    // change of picture size moves it but doesn't stretch it.
    const double pw = 664, ph = 960, x = (w - pw) / 2, y = (h - ph) / 2 - 0;
    auto shape = [=](cairo_t* c) { roundedRect(c, x, y, pw, ph, 48); };
    softShadow(cr, int(w), int(h), shape, 0, 6, 10, 0.25);
    shape(cr);
    // The fill is see-through, from alpha 0.5 at the top to 0.35 at the bottom, so the page behind
    // still shows.
    linear(cr, 0, y, 0, y + ph, hex(0xffffff), hex(0xf0e0ff), 0.5, 0.35);
    cairo_fill(cr);
    shape(cr);
    cairo_set_line_width(cr, 4);
    setColor(cr, hex(0xffffff), 0.8);
    cairo_stroke(cr);
}

void gift(Image& img) {
    // Shown on the result board when a level's first three stars bring one of each skill.
    cairo_t* cr = img.cr();
    const int w = img.width(), h = img.height();
    // A pill like the option panel: 84 high gives a body of 74 with a radius of 37, and the spare
    // room below is for the shadow.
    auto shape = [=](cairo_t* c) { roundedRect(c, 4, 4, w - 8, h - 10, (h - 10) / 2); };
    softShadow(cr, w, h, shape, 0, 3, 5, 0.35);
    shape(cr);
    linear(cr, 0, 0, 0, h, hex(0xfff8d8), hex(0xffd86a));
    cairo_fill(cr);
    shape(cr);
    cairo_set_line_width(cr, 3);
    setColor(cr, hex(0xe08a10));
    cairo_stroke(cr);
    TextStyle plus;
    plus.size = 26;
    plus.top = hex(0xffffff);
    plus.bottom = hex(0xfff0b0);
    plus.outline = hex(0xb04a00);
    plus.outlineWidth = 3.5;
    // Three equal cells inside margins of 10. At a width of 300 a cell is about 93 wide, the first
    // icon is centred near 45 and its label near 81.
    const double step = (w - 20) / 3.0, cy = h / 2.0 - 2;
    for (int i = 0; i < 3; ++i) {
        const double cx = 10 + step * i + step * 0.38;
        if (i == 0) drawBombIcon(cr, w, h, cx, cy, 64, false);
        if (i == 1) drawWandIcon(cr, w, h, cx, cy, 64);
        if (i == 2) drawHammerIcon(cr, w, h, cx, cy, 60);
        // Drawn after the icon, since the label overlaps its lower right part.
        drawText(cr, "+1", cx + step * 0.38, cy + 14, plus);
    }
}

}  // namespace

// Each row's size goes with the fixed coordinates in its painter, so the two change together.
// Painters that take more than the image are wrapped in small functions that supply the rest,
// which is how one card painter makes three pictures.
void addBoards(std::vector<Picture>& out) {
    const std::string g = "images/game/", p = "images/pause/";
    out.push_back({p + "bg_board.png", 620, 780, resultBoard});
    out.push_back({p + "img_gift.png", 300, 84, gift});
    out.push_back({g + "bg_about.png", 620, 840, aboutBoard});
    out.push_back({g + "bg_exit.png", 560, 360, exitBoard});
    out.push_back({g + "bg_howto.png", 640, 1060, howToBoard});
    out.push_back({g + "img_bg_btn.png", 290, 94, optionPanel});
    out.push_back({g + "card_1.png", 176, 176, [](Image& i) { card(i, 0); }});
    out.push_back({g + "card_2.png", 176, 176, [](Image& i) { card(i, 1); }});
    out.push_back({g + "card_3.png", 176, 176, [](Image& i) { card(i, 2); }});
    // The centre and radius are given for exactly this size: a radius of 20 about (23, 22) leaves
    // 2 pixels above and 4 below.
    out.push_back({g + "img_level_star.png", 46, 46,
                   [](Image& i) { drawGoldStar(i.cr(), i.width(), i.height(), 23, 22, 20); }});
    out.push_back({g + "paopao2.png", 150, 150, [](Image& i) {
                       drawGoldStar(i.cr(), i.width(), i.height(), 75, 72, 68);
                       sparkle(i.cr(), 118, 36, 14);
                   }});
    out.push_back({g + "page_mark1.png", 60, 40, [](Image& i) { pageMark(i, true); }});
    out.push_back({g + "page_mark2.png", 60, 40, [](Image& i) { pageMark(i, false); }});
    // As large as the backgrounds, so the panel's place on the page is already part of the
    // picture.
    out.push_back({g + "selectLevelBg.png", 720, 1280, pagePanel});
}

}  // namespace assetgen

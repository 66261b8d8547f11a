// assetgen: the table of every asset the game loads, with its name, size and how it is made.
// Each kind of art adds its rows from its own file; main walks the table.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Canvas.h"
#include "Words.h"
#include "Writer.h"

namespace assetgen {

enum class Format { Png, Jpg };

struct Picture {
    std::string path;
    int width, height;
    std::function<void(Image&)> draw;
    Format format = Format::Png;
};

// A sprite sheet: frames of one size laid out in rows, with its frame plist.
struct Sheet {
    std::string png, plist;
    std::string framePrefix;  // frame n is named framePrefix + n + ".png"
    int count, frameWidth, frameHeight, columns;
    std::function<void(Image&, int frame)> drawFrame;
};

struct TextFile {
    std::string path;
    std::function<std::string()> make;
};

struct Sound {
    int id;
    std::string name, path, mark;
    std::function<Audio()> make;
};

void addPieces(std::vector<Picture>& out);
void addButtons(std::vector<Picture>& out);
void addBoards(std::vector<Picture>& out);
void addBackgrounds(std::vector<Picture>& out);
void addHud(std::vector<Picture>& out);
void addTextPictures(std::vector<Picture>& out);
void addEffectPictures(std::vector<Picture>& out);
void addSheets(std::vector<Sheet>& out);
void addParticleFiles(std::vector<TextFile>& out);
void addSounds(std::vector<Sound>& out);

std::vector<Picture> allPictures();
std::vector<Sheet> allSheets();
std::vector<TextFile> allTextFiles();
std::vector<Sound> allSounds();

// Shared icons, drawn into a square of the given size centred on (cx, cy); the skill buttons,
// the items and the gift picture draw the same tools.
void drawBombIcon(cairo_t* cr, int w, int h, double cx, double cy, double size, bool rainbow);
void drawHammerIcon(cairo_t* cr, int w, int h, double cx, double cy, double size);
void drawWandIcon(cairo_t* cr, int w, int h, double cx, double cy, double size);
void drawClockIcon(cairo_t* cr, int w, int h, double cx, double cy, double size);
void drawCoinIcon(cairo_t* cr, int w, int h, double cx, double cy, double size);
// A candy piece of type 0..4 in a square of the given size.
void drawCandy(cairo_t* cr, int w, int h, int type, double cx, double cy, double size);
// The title picture of the start screen (also on the health splash).
void drawLogo(Image& img);
// The result overlay's and the level card's star.
void drawGoldStar(cairo_t* cr, int w, int h, double cx, double cy, double outer);

// The desktop icon at each size the icon themes use (square, in pixels).
const std::vector<int>& appIconSizes();
void drawAppIcon(Image& img);

// The plist text of a sheet, in the frame format the engine reads.
std::string sheetPlist(const Sheet& sheet, int sheetWidth, int sheetHeight);

}  // namespace assetgen

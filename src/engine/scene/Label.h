// Scene: a line (or lines) of text drawn with a system or shipped font, as one textured quad.
#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "engine/render/DrawList.h"
#include "engine/resource/FontCache.h"
#include "engine/scene/Node.h"

namespace engine {

class Texture;

class Label : public Node {
public:
    // The font name goes to fontconfig (the shipped font is tried first); the size is in design
    // units. The anchor is the middle.
    static Label* createWithSystemFont(const std::string& text, const std::string& fontName,
                                       float fontSize);
    bool initWithSystemFont(const std::string& text, const std::string& fontName, float fontSize);

    // The texture is made again at once, so the content size is right on return.
    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    void setSystemFontName(const std::string& name);
    const std::string& getSystemFontName() const { return fontName_; }
    void setSystemFontSize(float size);
    float getSystemFontSize() const { return fontSize_; }
    // How the lines of a text of several lines stand against each other.
    void setHorizontalAlignment(TextAlign align);
    TextAlign getHorizontalAlignment() const { return align_; }
    // The text is white, tinted with the node's colour; this sets the colour and an extra alpha.
    void setTextColor(const Color4B& color);

    Texture* getTexture() const { return texture_.get(); }
    void draw(DrawList& list, const Affine& nodeToWorld, uint8_t displayedOpacity) override;

protected:
    ~Label() override;

private:
    void updateTexture();
    // Pixels per design unit the text is drawn at: the screen's, so text is sharp on a large
    // window; never below one.
    static float wantedScale();

    std::string text_;
    std::string fontName_;
    float fontSize_ = 12;
    TextAlign align_ = TextAlign::Center;
    uint8_t textAlpha_ = 255;
    float scale_ = 1;
    RefPtr<Texture> texture_;
};

}  // namespace engine

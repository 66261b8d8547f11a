// Scene: a digit-strip label, text drawn from a picture of glyphs in cells of a fixed size.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/Ref.h"
#include "engine/render/DrawList.h"
#include "engine/scene/Node.h"

namespace engine {

class Texture;

class LabelAtlas : public Node {
public:
    // The picture holds the glyphs side by side in cells of itemWidth x itemHeight, row after row,
    // the first cell being `startChar` ('0' for a strip of digits). Null, with a log line, when
    // the picture cannot be loaded or the cells do not fit it.
    static LabelAtlas* create(const std::string& text, std::string_view charMapFile, int itemWidth,
                              int itemHeight, int startChar);
    bool initWithString(const std::string& text, std::string_view charMapFile, int itemWidth,
                        int itemHeight, int startChar);

    // One cell per character (UTF-8 aware); a character the picture has no cell for stays blank,
    // so the content size is always characters x cell.
    void setString(const std::string& text);
    const std::string& getString() const { return text_; }

    Texture* getTexture() const { return texture_.get(); }
    void draw(DrawList& list, const Affine& nodeToWorld, uint8_t displayedOpacity) override;

protected:
    ~LabelAtlas() override;

private:
    void layout();

    std::string text_;
    RefPtr<Texture> texture_;
    int itemWidth_ = 0, itemHeight_ = 0;
    int startChar_ = 0;
    int columns_ = 0, rows_ = 0;
};

}  // namespace engine

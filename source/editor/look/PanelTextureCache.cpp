/*
 * Keeps one copy of the panel texture, scaled and washed in physical pixels, and rebuilds it only
 * when the texture, the panel size or the pixel scale changes. washedTexture asks isBuiltFor and
 * records the new key before it builds. An invalid texture or an empty size leaves an invalid
 * image, which isBuiltFor never counts as built, so each such call tries again.
 */
#include "editor/look/PanelTextureCache.h"

#include "editor/look/Palette.h"

namespace varncomp
{

namespace
{
constexpr float washAlpha = 0.75f;

// The texture kept in proportion until it covers the whole picture (the
// overflow cut off), then washed: a quarter of its strength shows through.
juce::Image washTexture (const juce::Image& texture, int width, int height)
{
    juce::Image picture (juce::Image::RGB, width, height, true);
    juce::Graphics g (picture);
    g.drawImage (texture, picture.getBounds().toFloat(), juce::RectanglePlacement::fillDestination);
    // fillAll blends the colour at 0.75 alpha over the texture already drawn, so a quarter of the
    // texture's contrast shows through.
    g.setColour (background.withAlpha (washAlpha));
    g.fillAll();
    return picture;
}
} // namespace

bool PanelTextureCache::isBuiltFor (const juce::Image& texture, juce::Point<int> panelSize, float pixelScale) const noexcept
{
    return washed.isValid() && sourceTexture == texture && builtSize == panelSize && builtScale == pixelScale;
}

const juce::Image& PanelTextureCache::washedTexture (const juce::Image& texture, juce::Point<int> panelSize, float pixelScale)
{
    if (isBuiltFor (texture, panelSize, pixelScale))
        return washed;

    // Sizes are in physical pixels: a 400 x 300 panel at scale 2 builds an 800 x 600 picture.
    const int width = juce::roundToInt (static_cast<float> (panelSize.x) * pixelScale);
    const int height = juce::roundToInt (static_cast<float> (panelSize.y) * pixelScale);
    sourceTexture = texture;
    builtSize = panelSize;
    builtScale = pixelScale;
    washed = texture.isValid() && width > 0 && height > 0 ? washTexture (texture, width, height) : juce::Image();
    return washed;
}

} // namespace varncomp

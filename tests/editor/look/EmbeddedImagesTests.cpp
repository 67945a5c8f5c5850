// The four embedded images and their generated resource table.

#include <BinaryData.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <array>
#include <cstdint>
#include <cstring>

namespace
{
// Holds, for one embedded PNG, its names, its data and size in bytes as BinaryData exports them,
// and the header fields the tests expect to find in it.
struct EmbeddedImage
{
    const char* resourceName;
    const char* fileName;
    const char* data;
    int size;
    int width;
    int height;
    int colourType; // PNG: 6 = RGBA, 2 = RGB
};

// The resource table's order, sizes and colour formats.
const std::array<EmbeddedImage, 4> images { {
    { "QuennetWordmark_png", "QuennetWordmark.png", BinaryData::QuennetWordmark_png, BinaryData::QuennetWordmark_pngSize, 2172, 360, 6 },
    { "VarnEmblem_png", "VarnEmblem.png", BinaryData::VarnEmblem_png, BinaryData::VarnEmblem_pngSize, 1374, 1145, 6 },
    { "VarnBorder_png", "VarnBorder.png", BinaryData::VarnBorder_png, BinaryData::VarnBorder_pngSize, 1024, 341, 6 },
    { "BlueGreyTexture_png", "BlueGreyTexture.png", BinaryData::BlueGreyTexture_png, BinaryData::BlueGreyTexture_pngSize, 740, 414, 2 },
} };

// Assembles four bytes at offset, most significant first. Casting to unsigned char first keeps
// bytes of 0x80 and above from being sign-extended where char is signed. For example, bytes 00 00
// 08 7C give 0x87C, which is 2172. The caller must keep offset + 4 within the data.
std::uint32_t bigEndianAt (const char* data, int offset)
{
    const auto* bytes = reinterpret_cast<const unsigned char*> (data + offset);
    return (std::uint32_t (bytes[0]) << 24) | (std::uint32_t (bytes[1]) << 16) | (std::uint32_t (bytes[2]) << 8) | std::uint32_t (bytes[3]);
}

// A data block that does not decode gives an image whose isValid() is false, which the callers
// assert on.
juce::Image decode (const EmbeddedImage& image)
{
    return juce::ImageCache::getFromMemory (image.data, image.size);
}
} // namespace

// namedResourceList and originalFilenames are parallel arrays, so the test compares them index by
// index against the table's order.
TEST (EmbeddedImages, TableListsNamesAndFileNamesInOrder)
{
    ASSERT_EQ (BinaryData::namedResourceListSize, 4);
    for (size_t i = 0; i < images.size(); ++i)
    {
        SCOPED_TRACE (images[i].resourceName);
        EXPECT_STREQ (BinaryData::namedResourceList[i], images[i].resourceName);
        EXPECT_STREQ (BinaryData::originalFilenames[i], images[i].fileName);
        EXPECT_STREQ (BinaryData::getNamedResourceOriginalFilename (images[i].resourceName), images[i].fileName);
    }
}

TEST (EmbeddedImages, EachNameReturnsItsDataAndSize)
{
    for (const auto& image : images)
    {
        SCOPED_TRACE (image.resourceName);
        // Starting at -1 exposes a lookup that never writes size.
        int size = -1;
        // Compares pointers: the lookup must return the embedded block itself.
        EXPECT_EQ (BinaryData::getNamedResource (image.resourceName, size), image.data);
        EXPECT_EQ (size, image.size);
        EXPECT_GT (image.size, 0);
    }
}

TEST (EmbeddedImages, UnknownNamesReturnNothing)
{
    // The cast gives all three elements type const char*, which the initializer list needs because
    // nullptr alone has its own type. The file name, the empty string and null must each be
    // rejected with size set to 0.
    for (const char* name : { "BlueGreyTexture.png", "", static_cast<const char*> (nullptr) })
    {
        SCOPED_TRACE (name == nullptr ? "null" : name);
        int size = -1;
        EXPECT_EQ (BinaryData::getNamedResource (name, size), nullptr);
        EXPECT_EQ (size, 0);
    }
    // Lookups go by resource name only; a file name, even one in the table, finds nothing.
    EXPECT_EQ (BinaryData::getNamedResourceOriginalFilename ("BlueGreyTexture.png"), nullptr);
}

TEST (EmbeddedImages, PngHeadersGiveSizesBitDepthAndColourType)
{
    // PNG: 8-byte signature, then the IHDR chunk: length, "IHDR", width and
    // height (big-endian), bit depth, colour type.
    for (const auto& image : images)
    {
        SCOPED_TRACE (image.resourceName);
        // Bytes up to offset 25 are read below, so at least 26 must exist.
        ASSERT_GT (image.size, 26);
        EXPECT_EQ (std::memcmp (image.data, "\x89PNG\r\n\x1a\n", 8), 0);
        EXPECT_EQ (std::memcmp (image.data + 12, "IHDR", 4), 0);
        EXPECT_EQ (bigEndianAt (image.data, 16), std::uint32_t (image.width));
        EXPECT_EQ (bigEndianAt (image.data, 20), std::uint32_t (image.height));
        EXPECT_EQ (image.data[24], 8);
        EXPECT_EQ (image.data[25], image.colourType);

        const auto decoded = decode (image);
        ASSERT_TRUE (decoded.isValid());
        EXPECT_EQ (decoded.getWidth(), image.width);
        EXPECT_EQ (decoded.getHeight(), image.height);
    }
}

// The window is half-open: 110..913 by 125..224 is clear, and each probe one pixel past an edge
// must be fully opaque.
TEST (EmbeddedImages, BorderWindowIsTransparentInsideAndOpaqueJustOutside)
{
    // The window spans x 110..914 and y 125..225 of the 1024 x 341 image.
    const auto border = decode (images[2]);
    ASSERT_TRUE (border.isValid());

    struct Probe
    {
        int x, y;
        bool transparent;
    };
    const std::array<Probe, 12> probes { {
        { 110, 125, true },
        { 913, 125, true },
        { 110, 224, true },
        { 913, 224, true },
        { 512, 175, true },
        { 111, 175, true },
        { 109, 175, false },
        { 914, 175, false },
        { 512, 124, false },
        { 512, 225, false },
        { 109, 124, false },
        { 914, 225, false },
    } };
    for (const auto& probe : probes)
    {
        const auto alpha = border.getPixelAt (probe.x, probe.y).getAlpha();
        if (probe.transparent)
            EXPECT_EQ (alpha, 0) << "(" << probe.x << ", " << probe.y << ")";
        else
            EXPECT_EQ (alpha, 255) << "(" << probe.x << ", " << probe.y << ")";
    }
}

TEST (EmbeddedImages, BundleExportsBothLookups)
{
    const juce::File bundle (VARN_BUNDLE_PATH);
    const auto library = bundle.getChildFile ("Contents/x86_64-linux").getChildFile (bundle.getFileNameWithoutExtension() + ".so");
    ASSERT_TRUE (library.existsAsFile()) << library.getFullPathName();

    // Loads the built bundle's shared library; dlsym on this handle then resolves names inside
    // that library.
    auto* handle = dlopen (library.getFullPathName().toRawUTF8(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE (handle, nullptr) << dlerror();

    using Lookup = const char* (*)(const char*, int&);
    using FileNameLookup = const char* (*)(const char*);
    // Each name must match the library's exported symbol exactly; a null result stops the test at
    // the asserts below.
    const auto lookup = reinterpret_cast<Lookup> (dlsym (handle, "_ZN10BinaryData16getNamedResourceEPKcRi"));
    const auto fileNameLookup = reinterpret_cast<FileNameLookup> (dlsym (handle, "_ZN10BinaryData32getNamedResourceOriginalFilenameEPKc"));
    ASSERT_NE (lookup, nullptr);
    ASSERT_NE (fileNameLookup, nullptr);

    int size = 0;
    const auto* data = lookup ("BlueGreyTexture_png", size);
    EXPECT_EQ (size, BinaryData::BlueGreyTexture_pngSize);
    ASSERT_NE (data, nullptr);
    // Compares bytes rather than pointers, since this block comes from the loaded library's own
    // copy.
    EXPECT_EQ (std::memcmp (data, BinaryData::BlueGreyTexture_png, static_cast<size_t> (size)), 0);
    EXPECT_STREQ (fileNameLookup ("VarnEmblem_png"), "VarnEmblem.png");
    dlclose (handle);
}

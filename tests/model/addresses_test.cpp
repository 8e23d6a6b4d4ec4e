/*
 * Checks that each constant in `address::` equals the tag of the catalogue parameter of the same
 * name. It also checks that `ResolveStoreTag` returns these addresses unchanged when the right
 * music channels, the second microphone and a later output page are selected. It ends by checking
 * the RCA1 gain's view tag.
 */
#include "model/address_resolution.h"
#include "model/addresses.h"
#include "model/parameter_catalogue.h"

#include <gtest/gtest.h>

namespace kdsp {
namespace {

TEST(Addresses, AreTheCataloguesParametersOfTheirNames) {
    const struct {
        Tag address;
        const char* name;
    } cases[] = {
        {address::MusicLink, "music.link"},    {address::OutputManual, "output.manual"},
        {address::OutputMode, "output.mode"},  {address::InputSource, "music.input.source"},
        {address::MainLink, "main.link"},      {address::SurroundLink, "surround.link"},
        {address::MicLink, "mic.link"},        {address::VolumePerMode, "system.volume.per_mode"},
        {address::SystemMode, "system.mode"},  {address::LeftRightLocked, "system.lr_locked"},
        {address::KeyLock, "system.key_lock"}, {address::HighestSource, "system.max_source"},
    };
    // The right channels and the second microphone chosen: the addresses
    // still stand for themselves.
    ViewSelection selection;
    selection.CurrentMusicPage = PageMusicRight;
    selection.CurrentMicPage = PageMic2;
    selection.CurrentOutputPage = PageMain + 3;
    // An empty store: the input source is left at its default value.
    const ParameterStore store;
    for (const auto& c : cases) {
        const Parameter* parameter = Parameters().find(c.name);
        ASSERT_NE(parameter, nullptr) << c.name;
        // The catalogue's tag for each name must equal the constant.
        EXPECT_EQ(parameter->tag, c.address) << c.name;
        EXPECT_EQ(ResolveStoreTag(c.address, selection, store), c.address) << c.name;
    }
    // The catalogue must give the RCA1 input gain `InputGainView` as its view address.
    EXPECT_EQ(Parameters().find("music.input.rca1.gain")->viewTag, address::InputGainView);
}

} // namespace
} // namespace kdsp

/*
 * Holds the texts the preset feature shows the user: the one alert title, and the messages for
 * failed loads, refused saves and a folder that could not be remembered.
 */
#pragma once

namespace varncomp::preset_messages
{

// The title of the one alert every preset problem is shown in.
inline constexpr const char* alertTitle = "Preset could not be used";

inline constexpr const char* missingEmptyOrTooLarge = "The preset file is missing, empty or too large.";
inline constexpr const char* unsupported = "The preset is unsupported or contains invalid settings. No settings were changed.";
inline constexpr const char* unavailableStyleInPreset = "This preset uses an unavailable style. No settings were changed.";
// The twelve names listed here are the indices from 0 to 13 other than 6 and 8, which
// isPresetStyleAvailable accepts, so the list must change whenever that rule does.
inline constexpr const char* unavailableStyleForSave =
    "This style is unavailable. Choose Clean, Versatile, Smooth, Punch, Upward, RXL, Vari-Mu, "
    "Opto, Vocal, Mastering, Bus or Pumping before saving a preset.";
inline constexpr const char* existingSibling = "A preset already exists with that name. Choose its file directly to confirm "
                                               "replacement, or use a different name.";
inline constexpr const char* nameTooLong = "The preset name is too long. Choose a shorter name.";
inline constexpr const char* notSaved = "The preset could not be saved. Check the selected folder and try again.";
// Unlike the other messages, this one follows a load that succeeded.
inline constexpr const char* folderNotRemembered = "The preset is available, but the folder could not be remembered for next time.";

} // namespace varncomp::preset_messages

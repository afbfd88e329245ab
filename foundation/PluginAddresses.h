#pragma once

// Download addresses of browser plug-ins that generated markup names in its
// codebase and pluginspage attributes.  Kept here, all https, so that no page
// ever sends a visitor to a plain-http installer.
namespace PluginAddresses {

// QuickTime: the ActiveX installer cabinet and the player's download page.
inline constexpr char QuickTimeCodebase[] = "https://www.apple.com/qtactivex/qtplugin.cab";
inline constexpr char QuickTimePluginsPage[] = "https://www.apple.com/quicktime/download/";

// Flash Player: the ActiveX installer cabinet (pages add "#version=...")
// and the player's download page.
inline constexpr char FlashCodebase[] = "https://download.macromedia.com/pub/shockwave/cabs/flash/swflash.cab";
inline constexpr char FlashPluginsPage[] = "https://www.macromedia.com/go/getflashplayer";

} // namespace PluginAddresses

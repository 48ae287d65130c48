// How the desktop shows a plug-in's text: "%b" is a line break, "%l" starts
// a link address, and the bytes are Windows-1252.
#ifndef HOST_DISPLAY_TEXT_H
#define HOST_DISPLAY_TEXT_H

#include <string>

// The text as a desktop would show it, in UTF-8: "%b" becomes a line feed,
// "%l" becomes the visible mark " -> ", a CR LF pair a line feed.
std::string ShowAsDesktop(const std::string& cp1252_text);
// Windows-1252 bytes to UTF-8 (undefined bytes become U+FFFD).
std::string Cp1252ToUtf8(const std::string& text);

#endif

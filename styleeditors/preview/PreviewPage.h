#pragma once

#include <QString>

// The text of an editor's preview page and the escaping of the user's
// values that go into it.
namespace PreviewPage {

// The page the previews start from: "_blank.html" of the program's "res"
// folder, read whole.  When it cannot be read or lacks "<head>" or
// "<body>", a plain page of its own that has both.
[[nodiscard]] QString Template();

// The template with headBlock inserted right after its first "<head>" and
// then bodyBlock right after its first "<body>" (both found without regard
// to case).
[[nodiscard]] QString WithBlocks(const QString &headBlock, const QString &bodyBlock);

// text as the value of a double-quoted HTML attribute, or as text of an
// element: "&", "<", ">" and the double quote as entities.
[[nodiscard]] QString AttributeText(const QString &text);

// A font name as it may stand in a style sheet's font declaration: letters,
// digits, blanks, "-" and "_" as they are; every other character, and a
// digit that starts a word, as a CSS escape, so that no name can end the
// declaration, the rule or the style element.
[[nodiscard]] QString CssFontName(const QString &name);

} // namespace PreviewPage

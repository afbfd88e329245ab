#pragma once

#include <QString>

// Generated files that a browser reads hold ASCII only: every other
// character is written in the form the place it stands in decodes, so that a
// page reads the same whatever charset a server announces for it.  (The
// pages still declare their charset; with nothing but ASCII in them every
// declaration is right.)
//
// In HTML text and attributes a character becomes a numeric character
// reference ("&#8364;"); inside a script element it becomes "\u20AC", which
// a script string or regular expression reads as the character; inside a
// style element, and in a style sheet, it becomes the escape "\20AC "
// followed by one blank, which CSS reads as the character.  A character
// beyond U+FFFF is one reference and one CSS escape, and a pair of "\u"
// escapes in a script.

// A page: text, attributes, script and style elements, each in its own form.
QString HtmlAsAscii(const QString &html);
// A page of PHP: what lies outside the "<?php ... ?>" (or "<? ... ?>")
// blocks is a page and goes as HtmlAsAscii; the blocks stay as they are,
// since PHP strings have no references, and are written in the code page.
QString PhpPageAsAscii(const QString &page);
// A script file.
QString ScriptAsAscii(const QString &script);
// A style sheet.
QString StyleSheetAsAscii(const QString &css);

// The text of a generated file as the file's kind (its extension: ".html",
// ".htm", ".php", ".js", ".css") wants it; files of other kinds as they are.
QString GeneratedFileAsAscii(const QString &fileName, const QString &text);

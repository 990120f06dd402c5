#pragma once

#include <string>
#include <string_view>

namespace tpm::cli {

// Appends a UTF-8 text to an HTML (and XML) document as character data that
// can hold no markup: "&", "<", ">", quotes and apostrophes become character
// references; control characters, which XML forbids, become their visible
// Unicode control pictures (a tab shows as "␉"); malformed UTF-8 and other
// characters XML forbids become U+FFFD; bidirectional embeddings, overrides
// and isolates, which would reorder what follows, are shown as "[U+202E]".
// Safe inside elements and quoted attribute values.
//   AppendHtmlText(out, "<b>&\"") -> "&lt;b&gt;&amp;&quot;"
void AppendHtmlText(std::string& out, std::string_view text);

std::string HtmlText(std::string_view text);

// HtmlText with the character `also` written as its numeric reference too,
// for readers that give it a meaning of their own:
//   HtmlTextReferencing("a{b", '{') -> "a&#123;b"
std::string HtmlTextReferencing(std::string_view text, char also);

// Appends the start of a self-contained page (XHTML-compatible HTML, UTF-8,
// Czech, no script, no outside resource) up to and with "<body>\n": the
// title and a style sheet of `rules`, one rule a line. In the rules the
// house style (documents/house_style.h) is written by name, each name
// replaced by its value: $sans and $mono the font families of text and of
// numbers as entered, $ink, $accent, $head and the other colours.
// `title` is plain text (escaped here); the rules are written as they stand.
//   AppendPageHead(out, "TPM", "h1 { color: $accent; }\n")
//     -> "<!DOCTYPE html>\n...<title>TPM</title>\n<style>\nh1 { color: #00605f; }\n</style>\n</head>\n<body>\n"
void AppendPageHead(std::string& out, std::string_view title, std::string_view rules);

// What closes every page.
inline constexpr std::string_view kPageTail = "</body>\n</html>\n";

// What a page says when the input held no shift.
inline constexpr std::string_view kNoShifts = "Vstup neobsahuje žádný záznam.";

}  // namespace tpm::cli

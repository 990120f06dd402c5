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

}  // namespace tpm::cli

# Writes the texts of a Qt Designer layout as a C++ header, so the core reads
# the window's captions from the one place they are written: the layout.
#   cmake -DLAYOUT=Unit2.ui -DOUTPUT=layout.h -DTABLE=kName -P layout_texts.cmake
# The header holds one {widget name, text} row for each widget whose "text"
# property is not empty, in the layout's order.
cmake_minimum_required(VERSION 3.25)
file(READ "${LAYOUT}" xml)

# The five entities XML may use in a text, and the two characters a C++
# string literal must escape.
function(cpp_literal text out)
  string(REPLACE "&lt;" "<" text "${text}")
  string(REPLACE "&gt;" ">" text "${text}")
  string(REPLACE "&quot;" "\"" text "${text}")
  string(REPLACE "&apos;" "'" text "${text}")
  string(REPLACE "&amp;" "&" text "${text}")
  string(REPLACE "\\" "\\\\" text "${text}")
  string(REPLACE "\"" "\\\"" text "${text}")
  set(${out} "\"${text}\"" PARENT_SCOPE)
endfunction()

get_filename_component(layoutName "${LAYOUT}" NAME)
set(rows "")
set(rest "${xml}")
while(TRUE)
  string(FIND "${rest}" "<widget class=\"" start)
  if(start EQUAL -1)
    break()
  endif()
  string(SUBSTRING "${rest}" ${start} -1 rest)
  string(REGEX MATCH "^<widget class=\"[A-Za-z]+\" name=\"([A-Za-z0-9_]+)\"" opening "${rest}")
  set(name "${CMAKE_MATCH_1}")
  string(SUBSTRING "${rest}" 1 -1 rest)
  # The widget's own properties end where the next widget begins.
  string(FIND "${rest}" "<widget " next)
  if(next EQUAL -1)
    set(own "${rest}")
  else()
    string(SUBSTRING "${rest}" 0 ${next} own)
  endif()
  string(REGEX MATCH "<property name=\"text\">[ \t\r\n]*<string>([^<]+)</string>" text "${own}")
  if(opening AND text)
    cpp_literal("${CMAKE_MATCH_1}" literal)
    string(APPEND rows "    {\"${name}\", ${literal}},\n")
  endif()
endwhile()

set(header "// Generated from ${layoutName} at build time; edit the layout, not this file.
#pragma once

#include <string_view>

namespace tpm::layout {

struct WidgetText {
  std::string_view widget;
  std::string_view text;
};

inline constexpr WidgetText ${TABLE}[] = {
${rows}};

}  // namespace tpm::layout
")
# Rewritten only when it changes, so an unrelated edit of the layout does not
# rebuild the core.
if(EXISTS "${OUTPUT}")
  file(READ "${OUTPUT}" previous)
endif()
if(NOT previous STREQUAL header)
  file(WRITE "${OUTPUT}" "${header}")
endif()

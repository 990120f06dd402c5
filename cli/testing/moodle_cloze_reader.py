#!/usr/bin/env python3
"""Reads a Moodle XML question bank's Cloze questions the way Moodle 4.5's
Cloze reader (qtype_multianswer) takes them apart, and prints what it
found, one item a line, fields separated by tabs:

  C <category>
  Q <id number> <question name>
  T <the question text with the sub-questions left out>
  S <type>
  A <fraction> <answer> <tolerance> <feedback>     (NUMERICAL; answer "*" for the catch-all)
  A <fraction> <answer> - <feedback>               (other types)

Only the escapes the reader reads are undone: "\\}", "\\#" and "\\~"; any
other backslash stays, as Moodle shows it.
"""
import re
import sys
import xml.etree.ElementTree as ET

FRACTION = r"=|%(-?[0-9]+(?:[.,][0-9]*)?)%"
# Python's look-behind takes one width at a time: (?<!\\|&|&amp;) as three.
ANSWER = r".+?(?<!\\)(?<!&)(?<!&amp;)(?=[~#}]|$)"
FEEDBACK = r".*?(?<!\\)(?=[~}]|$)"
ALTERNATIVE = "(" + FRACTION + ")?(" + ANSWER + ")(#(" + FEEDBACK + "))?"
TYPES = (r"NUMERICAL|NM|MULTICHOICE|MC|MULTICHOICE_V|MCV|MULTICHOICE_H|MCH|SHORTANSWER|SA|MW|"
         r"SHORTANSWER_C|SAC|MWC|MULTICHOICE_S|MCS|MULTICHOICE_VS|MCVS|MULTICHOICE_HS|MCHS|"
         r"MULTIRESPONSE|MR|MULTIRESPONSE_H|MRH|MULTIRESPONSE_S|MRS|MULTIRESPONSE_HS|MRHS")
SUBQUESTION = re.compile(r"\{([0-9]*):(" + TYPES + "):(" + ALTERNATIVE + "(~" + ALTERNATIVE + ")*)\\}", re.S)
NUMBER = r"-?(([0-9]+[.,]?[0-9]*|[.,][0-9]+)([eE][-+]?[0-9]+)?)"
NUMERICAL_ANSWER = re.compile("^(" + NUMBER + ")(:(" + NUMBER + "))?$")


def unescape(text):
    return text.replace("\\}", "}").replace("\\#", "#").replace("\\~", "~")


def alternatives(text):
    rest = text
    pattern = re.compile("~?" + ALTERNATIVE, re.S)
    while rest:
        found = pattern.match(rest)
        if not found:
            break
        yield found.group(1), found.group(3), found.group(5) or ""
        rest = rest[found.end():]


def fraction_of(mark):
    if mark == "=":
        return "1"
    if mark and mark.startswith("%"):
        return str(float(mark.strip("%").replace(",", ".")) / 100)
    return "0"


def main(path):
    for question in ET.parse(path).getroot().findall("question"):
        if question.get("type") == "category":
            print("C\t" + question.find("category/text").text)
            continue
        idnumber = question.find("idnumber")
        print("Q\t" + (idnumber.text if idnumber is not None else "") + "\t" + question.find("name/text").text)
        text = question.find("questiontext/text").text
        print("T\t" + re.sub(r"\s+", " ", SUBQUESTION.sub("_____", text)))
        for sub in SUBQUESTION.finditer(text):
            kind = sub.group(2)
            print("S\t" + kind)
            for mark, answer, feedback in alternatives(sub.group(3)):
                feedback = unescape(feedback)
                if kind in ("NUMERICAL", "NM") and answer != "*":
                    number = NUMERICAL_ANSWER.match(answer)
                    if not number:
                        print("A\t" + fraction_of(mark) + "\t?" + answer + "\t-\t" + feedback)
                        continue
                    print("A\t" + fraction_of(mark) + "\t" + number.group(1) + "\t" + (number.group(6) or "0") +
                          "\t" + feedback)
                else:
                    print("A\t" + fraction_of(mark) + "\t" + unescape(answer) + "\t-\t" + feedback)


if __name__ == "__main__":
    main(sys.argv[1])

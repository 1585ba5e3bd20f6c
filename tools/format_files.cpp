// Fills in the files that tell the desktop which picture types the program opens, from
// the format registry, so that they never part from what it reads:
//   format_files TEMPLATE OUTPUT VERSION
// copies TEMPLATE to OUTPUT with each of these names replaced:
//   @PROJECT_VERSION@  VERSION
//   @MIME_TYPES@       the desktop entry's list (text/x-ansi;image/x-xbin;...;)
//   @MEDIA_TYPES@      the metainfo's <mediatype> elements
//   @MIME_INFO@        the shared-mime-info types: their globs, weights and magic
//   @PICTURE_TYPES@    the manual page's list of types with their extensions
// A value of several lines keeps the indentation of the line its name stands on. Any
// other @NAME@ is an error, so that a misspelt one fails the build instead of leaving a
// gap in an installed file.
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "core/format_registry.h"

namespace {

using Entry = CFormatRegistry::Entry;

// File managers rank a type's magic and globs by these; a shared extension gives way to
// the other kinds of file known by it.
constexpr int kMagicPriority = 60;
constexpr int kSharedGlobWeight = 40;
// Plain binary cells have no mark of their own and ".bin" names firmware, disk images and
// much else: the type is known by its name only as a last resort, and the program is not
// offered as every .bin file's application (File > Open reads them all the same).
constexpr int kGenericGlobWeight = 10;
bool IsGeneric(const Entry& e) { return &e == &CFormatRegistry::Binary(); }

// The types the program opens, in the registry's order.
std::vector<const Entry*> Readable() {
  std::vector<const Entry*> entries;
  for (const Entry& e : CFormatRegistry::Entries())
    if (e.reads) entries.push_back(&e);
  return entries;
}

std::string Xml(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '&') out += "&amp;";
    else if (c == '<') out += "&lt;";
    else if (c == '>') out += "&gt;";
    else if (c == '"') out += "&quot;";
    else out += c;
  }
  return out;
}

// A magic string as shared-mime-info reads it: printable bytes as they are, the rest as
// \xNN.
std::string MagicValue(std::string_view magic) {
  std::string out;
  for (char c : magic) {
    const auto b = static_cast<unsigned char>(c);
    if (c == '\\') {
      out += "\\\\";
    } else if (b >= 0x20 && b < 0x7f) {
      out += c;
    } else {
      char escaped[5];
      std::snprintf(escaped, sizeof escaped, "\\x%02x", b);
      out += escaped;
    }
  }
  return Xml(out);
}

// Text for roff: a backslash and a minus are written as roff asks.
std::string Roff(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\\') out += "\\e";
    else if (c == '-') out += "\\-";
    else out += c;
  }
  return out;
}

std::string MimeTypes() {
  std::string text;
  for (const Entry* e : Readable())
    if (!IsGeneric(*e)) text += std::string(e->mimeType) + ";";
  return text;
}

std::string MediaTypes() {
  std::string text;
  for (const Entry* e : Readable())
    if (!IsGeneric(*e)) text += "<mediatype>" + Xml(e->mimeType) + "</mediatype>\n";
  return text;
}

std::string MimeInfo() {
  std::string text;
  for (const Entry* e : Readable()) {
    text += "<mime-type type=\"" + Xml(e->mimeType) + "\">\n";
    text += "  <comment>" + Xml(e->description) + "</comment>\n";
    text += "  <generic-icon name=\"image-x-generic\"/>\n";
    if (!e->magic.empty()) {
      text += "  <magic priority=\"" + std::to_string(kMagicPriority) + "\">\n";
      text += "    <match type=\"string\" offset=\"0\" value=\"" + MagicValue(e->magic) + "\"/>\n";
      text += "  </magic>\n";
    }
    for (std::size_t i = 0; i < e->extensions.size(); ++i) {
      text += "  <glob pattern=\"*." + Xml(e->extensions[i]) + "\"";
      if (IsGeneric(*e))
        text += " weight=\"" + std::to_string(kGenericGlobWeight) + "\"";
      else if (i >= e->ownExtensions)
        text += " weight=\"" + std::to_string(kSharedGlobWeight) + "\"";
      text += "/>\n";
    }
    text += "</mime-type>\n";
  }
  return text;
}

const char* Does(const Entry& e) { return e.reads && e.writes ? "read and written" : e.reads ? "read" : "written"; }

std::string PictureTypes() {
  std::string text;
  for (const Entry& e : CFormatRegistry::Entries()) {
    text += ".TP\n\\fB" + Roff(e.name) + "\\fR\n";
    std::string extensions;
    for (const std::string& x : e.extensions) extensions += (extensions.empty() ? "" : " ") + Roff("." + x);
    text += Roff(e.description) + ": \\fI" + extensions + "\\fR, " + Does(e) + "\n";
  }
  text += ".TP\nany other extension\nread and written as " + Roff(CFormatRegistry::Binary().name) + "\n";
  return text;
}

// value, to stand in line in place of a name: its later lines take the line's indentation.
std::string Indented(std::string value, const std::string& line) {
  while (!value.empty() && value.back() == '\n') value.pop_back();
  const std::string indent = line.substr(0, line.find_first_not_of(" \t"));
  std::string out;
  for (char c : value) {
    out += c;
    if (c == '\n') out += indent;
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: format_files TEMPLATE OUTPUT VERSION\n");
    return 2;
  }
  const std::map<std::string, std::function<std::string()>> values = {
      {"PROJECT_VERSION", [&] { return std::string(argv[3]); }},
      {"MIME_TYPES", MimeTypes},
      {"MEDIA_TYPES", MediaTypes},
      {"MIME_INFO", MimeInfo},
      {"PICTURE_TYPES", PictureTypes},
  };
  std::ifstream in(argv[1]);
  if (!in) {
    std::fprintf(stderr, "format_files: cannot read %s\n", argv[1]);
    return 1;
  }
  const std::regex name("@([A-Z_]+)@");
  std::string output;
  int lineNumber = 0;
  for (std::string line; std::getline(in, line);) {
    ++lineNumber;
    std::string filled;
    std::size_t from = 0;
    for (auto it = std::sregex_iterator(line.begin(), line.end(), name); it != std::sregex_iterator(); ++it) {
      const auto found = values.find((*it)[1].str());
      if (found == values.end()) {
        std::fprintf(stderr, "%s:%d: format_files knows no %s\n", argv[1], lineNumber, it->str().c_str());
        return 1;
      }
      filled += line.substr(from, static_cast<std::size_t>(it->position()) - from) + Indented(found->second(), line);
      from = static_cast<std::size_t>(it->position() + it->length());
    }
    output += filled + line.substr(from) + "\n";
  }
  std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
  out << output;
  out.close();
  if (!out) {
    std::fprintf(stderr, "format_files: cannot write %s\n", argv[2]);
    std::remove(argv[2]);
    return 1;
  }
  return 0;
}

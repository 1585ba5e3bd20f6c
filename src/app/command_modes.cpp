#include "app/command_modes.h"

const std::vector<CommandModeDef>& CommandModes() {
  static const std::vector<CommandModeDef> modes = {
      {CommandModeId::editor, nullptr, "[FILE]", 0, 1, {},
       "starts the editor, with FILE open (a new picture without it)", false},
      {CommandModeId::exportPng, "export-png", "INPUT OUTPUT", 2, 2, {"width"},
       "writes the picture INPUT as the PNG image OUTPUT (8 x 16 pixels a cell)", true},
      {CommandModeId::convert, "convert", "INPUT OUTPUT", 2, 2, {"width"},
       "writes the picture INPUT to OUTPUT in the format of OUTPUT's extension (the picture "
       "files below; .png exports)",
       true},
      {CommandModeId::serve, "serve", "[FILE]", 0, 1, {"width", "bind", "save-every", "web", "web-bind"},
       "serves FILE, read as Open reads it (or a new 80 x 200 picture), with no window on PORT "
       "of every local IPv4 address (0: the system picks one), prints 'listening on port N', "
       "writes the picture back to FILE in its own format every 30 seconds when it changed, and "
       "on Ctrl+C, SIGTERM or SIGHUP ends every connection, saves and exits; a FILE it could not "
       "hold or save is refused at once; with --web it also serves a web page on WEBPORT that "
       "spectators watch the session on live, and prints 'web page on port N' after the first line",
       true},
  };
  return modes;
}

const std::vector<CommandOptionDef>& CommandOptions() {
  static const std::vector<CommandOptionDef> options = {
      {"export-png", nullptr, 0, 0, nullptr},
      {"convert", nullptr, 0, 0, nullptr},
      {"serve", "PORT", 0, 65535, nullptr},
      {"width", "N", 1, 65535,
       "the width of a picture in binary cells without a SAUCE record (80 when not given)"},
      {"bind", "ADDRESS", 0, 0, "listen on this one address only"},
      {"save-every", "S", 1, 86400, "write the picture back every S seconds instead of 30"},
      {"web", "WEBPORT", 0, 65535,
       "also serve the spectators' web page and WebSocket on WEBPORT (0: the system picks one)"},
      {"web-bind", "ADDRESS", 0, 0, "serve the web page on this one address only"},
  };
  return options;
}

const CommandOptionDef* FindCommandOption(const std::string& name) {
  for (const CommandOptionDef& option : CommandOptions()) {
    if (name == option.name) return &option;
  }
  return nullptr;
}

bool IsCommandSelector(const std::string& name) {
  for (const CommandModeDef& mode : CommandModes()) {
    if (mode.selector && name == mode.selector) return true;
  }
  return false;
}

std::string CommandOptionSpelled(const std::string& name) {
  const CommandOptionDef* option = FindCommandOption(name);
  std::string text = std::string("--") + name;
  if (option && option->valueName) text += std::string(" ") + option->valueName;
  return text;
}

std::string CommandSynopsis(const CommandModeDef& mode) {
  std::string text = "quorvel";
  if (mode.selector) text += " " + CommandOptionSpelled(mode.selector);
  if (*mode.arguments) text += std::string(" ") + mode.arguments;
  for (const char* name : mode.options) text += " [" + CommandOptionSpelled(name) + "]";
  return text;
}

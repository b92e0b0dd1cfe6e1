/*
 * Builds the JavaScript call function with the token embedded, and inserts the tag that loads it
 * into a page.
 */
#include "host/app/test_bridge.h"

#include <nlohmann/json.hpp>

namespace ferno {

// The token goes through JSON so that it is quoted and escaped as a string literal.
std::string test_bridge_script(std::string_view token) {
  return "(() => {\n"
         "  const token = " + nlohmann::json(std::string(token)).dump() + ";\n"
         "  window.__FERNO_INVOKE__ = async (command, args) => {\n"
         "    const response = await fetch(\"" + std::string(kInvokePath) + "\", {\n"
         "      method: \"POST\",\n"
         "      headers: { \"Content-Type\": \"application/json\", \"" + kTokenHeader + "\": token },\n"
         "      body: JSON.stringify({ command, args: args ?? {} }),\n"
         "    });\n"
         "    const body = await response.json();\n"
         "    if (!response.ok) throw typeof body === \"string\" ? body : JSON.stringify(body);\n"
         "    if (body.ok) return body.reply;\n"
         "    throw body.error;\n"
         "  };\n"
         "})();\n";
}

std::string with_bridge_script_tag(std::string html) {
  const std::string tag = std::string("<script src=\"") + kBridgeScriptPath + "\"></script>";
  const std::size_t head_end = html.find("</head>");
  // Without a "</head>" the tag goes to the very start; in "<head></head>" the match is at 6, so
  // the tag lands between the two.
  html.insert(head_end == std::string::npos ? 0 : head_end, tag);
  return html;
}

}  // namespace ferno

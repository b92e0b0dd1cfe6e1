/*
 * Answers the web view's requests for the interface's URI scheme from embedded files.
 * handle_request() checks the page prefix and looks up the path; a hit goes to finish_with_file(),
 * and a miss, a foreign prefix or an exception goes to finish_with_error(). The DesktopContext
 * given at registration reaches each request by pointer and supplies the files and the content
 * policy.
 */
#include "host/app/scheme_handler.h"

#include <exception>
#include <string>
#include <string_view>

#include "host/app/app_config.h"

namespace ferno {
namespace {

GInputStream* stream_of(std::string body) {
  // The string moves to the heap so its bytes outlive this call, and GBytes deletes it with the
  // last reference. The stream holds a reference of its own.
  auto* owned = new std::string(std::move(body));
  GBytes* bytes = g_bytes_new_with_free_func(owned->data(), owned->size(),
                                             [](gpointer data) { delete static_cast<std::string*>(data); }, owned);
  GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
  g_bytes_unref(bytes);
  return stream;
}

void finish_with_file(WebKitURISchemeRequest* request, const DesktopContext& context, ServedFile file) {
  // The length is read first, since moving the body leaves its content unspecified.
  const auto length = static_cast<gint64>(file.body.size());
  GInputStream* stream = stream_of(std::move(file.body));
  WebKitURISchemeResponse* response = webkit_uri_scheme_response_new(stream, length);
  webkit_uri_scheme_response_set_status(response, 200, nullptr);
  webkit_uri_scheme_response_set_content_type(response, file.content_type.c_str());
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  soup_message_headers_append(headers, "Content-Security-Policy", context.content_policy.c_str());
  webkit_uri_scheme_response_set_http_headers(response, headers);  // takes the headers
  webkit_uri_scheme_request_finish_with_response(request, response);
  g_object_unref(response);
  g_object_unref(stream);
}

void finish_with_error(WebKitURISchemeRequest* request, const char* message) {
  GError* error = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, message);
  webkit_uri_scheme_request_finish_error(request, error);
  g_error_free(error);
}

void handle_request(WebKitURISchemeRequest* request, gpointer data) {
  const auto& context = *static_cast<const DesktopContext*>(data);
  const std::string_view uri = webkit_uri_scheme_request_get_uri(request);
  if (!uri.starts_with(kPagePrefix)) {
    finish_with_error(request, "FERNO serves only its own pages.");
    return;
  }
  // An exception must not unwind into WebKit's C callers, so it becomes a failed request.
  try {
    if (auto file = serve_embedded(context.files, webkit_uri_scheme_request_get_path(request))) {
      finish_with_file(request, context, std::move(*file));
    } else {
      finish_with_error(request, "FERNO interface is missing.");
    }
  } catch (const std::exception& failure) {
    finish_with_error(request, failure.what());
  }
}

}  // namespace

void register_interface_scheme(WebKitWebContext* web_context, const DesktopContext& context) {
  // The callback data is a plain gpointer, hence the cast; handle_request() restores the const. No
  // destroy function is given because the context stays the caller's.
  webkit_web_context_register_uri_scheme(web_context, kUriScheme, handle_request,
                                         const_cast<DesktopContext*>(&context), nullptr);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(web_context);
  // A secure origin keeps the page's platform features (crypto.randomUUID, module scripts).
  webkit_security_manager_register_uri_scheme_as_secure(security, kUriScheme);
  // Module scripts are fetched with CORS, which this permits for the scheme.
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, kUriScheme);
}

}  // namespace ferno

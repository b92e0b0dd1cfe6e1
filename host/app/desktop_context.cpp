/*
 * Prepares the window's context on a short-lived thread while the caller blocks in a join. A
 * ContextJob on the caller's stack carries back either the result or an error text, and the join
 * guarantees that the thread has finished writing before it is read. Failures print one line and
 * exit the process, so a caller that gets a return value has a usable context.
 */
#include "host/app/desktop_context.h"

#include <pthread.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include "host/app/app_config.h"
#include "host/app/content_policy.h"

namespace ferno {
namespace {

constexpr std::size_t kContextStackSize = 8 * 1024 * 1024;
constexpr int kStartFailureStatus = 101;

struct ContextJob {
  std::optional<DesktopContext> context;
  std::string error;
};

// The entry page must be present and intact, or the window would open on nothing.
DesktopContext make_context() {
  const std::span<const EmbeddedFile> files = embedded_interface_files();
  const EmbeddedFile* entry = find_embedded(files, "index.html");
  if (entry == nullptr) throw std::runtime_error("the embedded interface has no index.html");
  // The decompressed page is dropped: the call is made for the exception it throws on damaged
  // data.
  inflate_embedded(*entry);
  return DesktopContext{files, content_policy(kOwnPolicySources)};
}

void* run_context_job(void* data) {
  auto* job = static_cast<ContextJob*>(data);
  try {
    job->context = make_context();
  } catch (const std::exception& error) {
    // An exception must not leave a pthread start routine, so it crosses to the caller as text and
    // context stays empty.
    job->error = error.what();
  }
  return nullptr;
}

[[noreturn]] void stop(const char* message) {
  std::fprintf(stderr, "%s\n", message);
  std::exit(kStartFailureStatus);
}

}  // namespace

DesktopContext build_desktop_context() {
  ContextJob job;
  pthread_attr_t attributes;
  if (pthread_attr_init(&attributes) != 0) stop("unable to create thread with 8MiB stack");
  pthread_t thread;
  const bool created = pthread_attr_setstacksize(&attributes, kContextStackSize) == 0 &&
                       pthread_create(&thread, &attributes, run_context_job, &job) == 0;
  pthread_attr_destroy(&attributes);
  if (!created) stop("unable to create thread with 8MiB stack");
  // Linux allows 15 characters in a thread name; this one has 13.
  pthread_setname_np(thread, "ferno-context");
  pthread_join(thread, nullptr);
  if (!job.context) {
    const std::string message = "FERNO: the generated context failed during creation: " + job.error;
    stop(message.c_str());
  }
  return *std::move(job.context);
}

}  // namespace ferno

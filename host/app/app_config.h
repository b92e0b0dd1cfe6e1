#pragma once
// Fixed configuration of the desktop program and its one window.

#include <string_view>

namespace ferno {

inline constexpr char kProductName[] = "FERNO";

inline constexpr char kWindowTitle[] = "FERNO - Jaleko Management System";
inline constexpr int kWindowWidth = 1440;
inline constexpr int kWindowHeight = 900;
inline constexpr int kWindowMinWidth = 1024;
inline constexpr int kWindowMinHeight = 680;

// The interface is served from the program's own scheme; every page lives under kPagePrefix.
inline constexpr char kUriScheme[] = "ferno";
inline constexpr std::string_view kPagePrefix = "ferno://app/";
inline constexpr char kEntryUri[] = "ferno://app/index.html";
// Sources besides 'self' that the window's content policy names for commands and images.
inline constexpr std::string_view kOwnPolicySources = "ferno: ferno://app";

}  // namespace ferno

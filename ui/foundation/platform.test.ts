import { describe, expect, it } from "vitest";
import { detectPlatform, searchShortcutLabel } from "./platform";

describe("detectPlatform", () => {
  it.each([
    ["Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 Edg/120.0", "windows"],
    ["some embedded view on windows 11", "windows"],
    ["Mozilla/5.0 (Macintosh; Intel Mac OS X 14_2) AppleWebKit/605.1.15 (KHTML, like Gecko)", "macos"],
    ["Custom agent; mac os x", "macos"],
    ["Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/605.1.15 (KHTML, like Gecko)", "other"],
  ])("%s → %s", (agent, platform) => {
    expect(detectPlatform(agent)).toBe(platform);
  });
});

describe("searchShortcutLabel", () => {
  it.each([
    ["macos", "⌘ K"],
    ["windows", "Ctrl K"],
    ["other", "Ctrl K"],
  ] as const)("%s → %s", (platform, label) => {
    expect(searchShortcutLabel(platform)).toBe(label);
  });
});

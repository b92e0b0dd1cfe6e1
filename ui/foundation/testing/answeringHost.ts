// A host in the window for tests of screens that call it directly.
import { vi } from "vitest";

export interface HostCall {
  command: string;
  args: Record<string, unknown>;
}

export type HostAnswer = unknown | ((args: Record<string, unknown>) => unknown);

/** Answers each command from `answers` (a value, or a function of the arguments) and notes it in `calls`; a thrown text rejects. */
export function answerCommands(answers: Record<string, HostAnswer>, calls: HostCall[]) {
  window.__FERNO_INVOKE__ = vi.fn(async (command: string, args: object = {}) => {
    calls.push({ command, args: args as Record<string, unknown> });
    const answer = answers[command];
    if (answer === undefined) throw `Amri haijulikani: ${command}`;
    return typeof answer === "function" ? (answer as (values: Record<string, unknown>) => unknown)(args as Record<string, unknown>) : answer;
  }) as unknown as typeof window.__FERNO_INVOKE__;
}

import type { RecordingModalProps } from "./recordingTypes";

// Placeholder until the recording dialog lands.
export function RecordingModal(_props: RecordingModalProps) {
  return null;
}

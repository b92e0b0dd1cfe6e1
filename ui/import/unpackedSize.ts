// A workbook is a zip archive, and a small one can unpack to gigabytes. Before the spreadsheet
// library unpacks a chosen file whole, this walks the archive under a budget: both the sizes it
// declares and the bytes that actually come out are counted, and the walk stops as soon as the
// budget is spent. It gives the event loop back every few milliseconds so the window stays responsive.
import { Unzip, UnzipInflate, type UnzipFile } from "fflate";
import { ImportReadError } from "./memberSheet";

export const UNPACKED_TOO_LARGE_TEXT =
  "Faili hili la Excel likifunguliwa linazidi MB 50, kwa hiyo halikusomwa. Hifadhi orodha ya wanachama kwenye faili jipya.";

/** 50 MiB of unpacked content is far beyond any member list of 500 rows. */
export const MAX_UNPACKED_BYTES = 50 * 1024 * 1024;

/** Small enough that one push unpacks at most about 4 MB, even at deflate's highest ratio. */
const PUSH_BYTES = 4 * 1024;
const SLICE_MS = 25;

function nextTask(): Promise<void> {
  return new Promise((resolve) => setTimeout(resolve, 0));
}

/** Throws the Swahili refusal when the archive declares or unpacks more than `budget` bytes. */
export async function checkUnpackedSize(bytes: Uint8Array, budget = MAX_UNPACKED_BYTES): Promise<void> {
  let declared = 0;
  let unpacked = 0;
  let tooLarge = false;
  const files: UnzipFile[] = [];
  const unzip = new Unzip((file) => {
    declared += file.originalSize ?? 0;
    if (declared > budget) tooLarge = true;
    if (tooLarge) return;
    file.ondata = (error, chunk) => {
      if (error) throw error;
      unpacked += chunk.length;
      if (unpacked > budget) tooLarge = true;
    };
    files.push(file);
    file.start();
  });
  unzip.register(UnzipInflate);
  let sliceStart = performance.now();
  for (let at = 0; at < bytes.length && !tooLarge; at += PUSH_BYTES) {
    unzip.push(bytes.subarray(at, at + PUSH_BYTES), at + PUSH_BYTES >= bytes.length);
    if (performance.now() - sliceStart > SLICE_MS) {
      await nextTask();
      sliceStart = performance.now();
    }
  }
  if (tooLarge) {
    for (const file of files) file.terminate();
    throw new ImportReadError(UNPACKED_TOO_LARGE_TEXT);
  }
}

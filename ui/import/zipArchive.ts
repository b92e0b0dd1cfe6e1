// Reads entries of a zip archive (an .xlsx workbook is one) under a budget of unpacked
// bytes. A small file can unpack to gigabytes, so both the sizes the archive declares and
// the bytes actually inflated are checked, and inflation stops as soon as the budget is spent.
// Inflation gives the event loop back every few milliseconds so the window stays responsive.
import { Inflate } from "fflate";
import { ImportReadError, UNREADABLE_FILE_TEXT } from "./memberSheet";

export const UNPACKED_TOO_LARGE_TEXT =
  "Faili hili la Excel likifunguliwa linazidi MB 50, kwa hiyo halikusomwa. Hifadhi orodha ya wanachama kwenye faili jipya.";

/** 50 MiB of unpacked content is far beyond any member list of 500 rows. */
export const MAX_UNPACKED_BYTES = 50 * 1024 * 1024;

const END_OF_DIRECTORY = 0x06054b50;
const ZIP64_LOCATOR = 0x07064b50;
const ZIP64_END_OF_DIRECTORY = 0x06064b50;
const CENTRAL_HEADER = 0x02014b50;
const LOCAL_HEADER = 0x04034b50;
const ZIP64_EXTRA = 0x0001;
const STORED = 0;
const DEFLATED = 8;
/** Small enough that one push unpacks at most about 4 MB, even at deflate's highest ratio. */
const INFLATE_CHUNK = 4 * 1024;
const SLICE_MS = 25;

function nextTask(): Promise<void> {
  return new Promise((resolve) => setTimeout(resolve, 0));
}

export interface ZipEntry {
  name: string;
  method: number;
  compressedSize: number;
  size: number;
  localHeaderOffset: number;
}

function unreadable(): never {
  throw new ImportReadError(UNREADABLE_FILE_TEXT);
}

class ByteReader {
  private readonly view: DataView;
  constructor(readonly bytes: Uint8Array) {
    this.view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
  }
  private check(offset: number, length: number) {
    if (offset < 0 || offset + length > this.bytes.length) unreadable();
  }
  u16(offset: number): number {
    this.check(offset, 2);
    return this.view.getUint16(offset, true);
  }
  u32(offset: number): number {
    this.check(offset, 4);
    return this.view.getUint32(offset, true);
  }
  u64(offset: number): number {
    const value = this.u32(offset) + this.u32(offset + 4) * 0x1_0000_0000;
    if (!Number.isSafeInteger(value)) unreadable();
    return value;
  }
  slice(offset: number, length: number): Uint8Array {
    this.check(offset, length);
    return this.bytes.subarray(offset, offset + length);
  }
}

function findEndOfDirectory(reader: ByteReader): number {
  const last = reader.bytes.length - 22;
  const first = Math.max(0, last - 0xffff);
  for (let offset = last; offset >= first; offset -= 1) {
    if (reader.u32(offset) === END_OF_DIRECTORY) return offset;
  }
  return unreadable();
}

function directoryLocation(reader: ByteReader): { count: number; offset: number } {
  const end = findEndOfDirectory(reader);
  const count = reader.u16(end + 10);
  const offset = reader.u32(end + 16);
  if (count !== 0xffff && offset !== 0xffffffff) return { count, offset };
  if (end < 20 || reader.u32(end - 20) !== ZIP64_LOCATOR) unreadable();
  const zip64End = reader.u64(end - 12);
  if (reader.u32(zip64End) !== ZIP64_END_OF_DIRECTORY) unreadable();
  return { count: reader.u64(zip64End + 32), offset: reader.u64(zip64End + 48) };
}

/** Sizes and offset that do not fit 32 bits sit in the zip64 extra field, in this order. */
function applyZip64Extra(reader: ByteReader, entry: ZipEntry, extraStart: number, extraLength: number) {
  const needs = {
    size: entry.size === 0xffffffff,
    compressedSize: entry.compressedSize === 0xffffffff,
    localHeaderOffset: entry.localHeaderOffset === 0xffffffff,
  };
  if (!needs.size && !needs.compressedSize && !needs.localHeaderOffset) return;
  for (let at = extraStart; at + 4 <= extraStart + extraLength; ) {
    const id = reader.u16(at);
    const length = reader.u16(at + 2);
    if (id === ZIP64_EXTRA) {
      let field = at + 4;
      for (const key of ["size", "compressedSize", "localHeaderOffset"] as const) {
        if (!needs[key]) continue;
        entry[key] = reader.u64(field);
        field += 8;
      }
      return;
    }
    at += 4 + length;
  }
  unreadable();
}

export function listZipEntries(bytes: Uint8Array): ZipEntry[] {
  const reader = new ByteReader(bytes);
  const { count, offset } = directoryLocation(reader);
  const names = new TextDecoder();
  const entries: ZipEntry[] = [];
  let at = offset;
  for (let index = 0; index < count; index += 1) {
    if (reader.u32(at) !== CENTRAL_HEADER) unreadable();
    const nameLength = reader.u16(at + 28);
    const extraLength = reader.u16(at + 30);
    const commentLength = reader.u16(at + 32);
    const entry: ZipEntry = {
      name: names.decode(reader.slice(at + 46, nameLength)),
      method: reader.u16(at + 10),
      compressedSize: reader.u32(at + 20),
      size: reader.u32(at + 24),
      localHeaderOffset: reader.u32(at + 42),
    };
    applyZip64Extra(reader, entry, at + 46 + nameLength, extraLength);
    entries.push(entry);
    at += 46 + nameLength + extraLength + commentLength;
  }
  return entries;
}

function concat(chunks: Uint8Array[], total: number): Uint8Array {
  const out = new Uint8Array(total);
  let at = 0;
  for (const chunk of chunks) {
    out.set(chunk, at);
    at += chunk.length;
  }
  return out;
}

/** Opens an archive whose declared unpacked size fits the budget; entries are then read on demand. */
export class BoundedZip {
  private readonly reader: ByteReader;
  private readonly entries: Map<string, ZipEntry>;
  private remaining: number;

  constructor(bytes: Uint8Array, budget = MAX_UNPACKED_BYTES) {
    this.reader = new ByteReader(bytes);
    const entries = listZipEntries(bytes);
    const declared = entries.reduce((sum, entry) => sum + entry.size, 0);
    if (declared > budget) throw new ImportReadError(UNPACKED_TOO_LARGE_TEXT);
    this.entries = new Map(entries.map((entry) => [entry.name, entry]));
    this.remaining = budget;
  }

  has(name: string): boolean {
    return this.entries.has(name);
  }

  /** The unpacked bytes of one entry, or null when the archive has no such entry. */
  async read(name: string): Promise<Uint8Array | null> {
    const entry = this.entries.get(name);
    if (!entry) return null;
    const data = this.compressedData(entry);
    if (entry.method === STORED) return this.spend([data], data.length);
    if (entry.method !== DEFLATED) unreadable();
    return this.inflate(data);
  }

  private compressedData(entry: ZipEntry): Uint8Array {
    const at = entry.localHeaderOffset;
    if (this.reader.u32(at) !== LOCAL_HEADER) unreadable();
    const start = at + 30 + this.reader.u16(at + 26) + this.reader.u16(at + 28);
    return this.reader.slice(start, entry.compressedSize);
  }

  private spend(chunks: Uint8Array[], length: number): Uint8Array {
    if (length > this.remaining) throw new ImportReadError(UNPACKED_TOO_LARGE_TEXT);
    this.remaining -= length;
    return concat(chunks, length);
  }

  private async inflate(data: Uint8Array): Promise<Uint8Array> {
    const chunks: Uint8Array[] = [];
    let total = 0;
    let finished = false;
    const stream = new Inflate((chunk, final) => {
      total += chunk.length;
      // Stop inflating the moment the budget is spent, whatever the archive declared.
      if (total > this.remaining) throw new ImportReadError(UNPACKED_TOO_LARGE_TEXT);
      chunks.push(chunk);
      finished ||= final;
    });
    try {
      let sliceStart = performance.now();
      for (let at = 0; at < data.length; at += INFLATE_CHUNK) {
        stream.push(data.subarray(at, at + INFLATE_CHUNK), at + INFLATE_CHUNK >= data.length);
        if (performance.now() - sliceStart > SLICE_MS) {
          await nextTask();
          sliceStart = performance.now();
        }
      }
      if (data.length === 0) stream.push(data, true);
    } catch (error) {
      if (error instanceof ImportReadError) throw error;
      unreadable();
    }
    if (!finished) unreadable();
    return this.spend(chunks, total);
  }
}

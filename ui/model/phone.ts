// Tanzanian phone numbers as people write them: "0712 345 678", "+255 712 345 678" or
// "255712345678", with spaces or hyphens between the digits.

export const PHONE_REFUSAL_TEXT = "Andika namba ya simu ya Tanzania kwa tarakimu, mfano 0712 345 678 au +255 712 345 678.";

/** A local number (0 and nine digits) or an international one (+255 or 255 and nine digits). */
const TANZANIAN_PHONE = /^(?:0|\+?255)[1-9]\d{8}$/;

/** Why a typed phone number is refused; empty for a number of Tanzania or nothing typed. */
export function phoneRefusal(typed: string): string {
  const bare = typed.trim().replace(/[\s-]/g, "");
  return bare === "" || TANZANIAN_PHONE.test(bare) ? "" : PHONE_REFUSAL_TEXT;
}

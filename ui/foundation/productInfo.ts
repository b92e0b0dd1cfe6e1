// Fixed facts about the product shown on the access screen and in the help panel.
export const PRODUCT_NAME = "FERNO";
export const PRODUCT_TAGLINE = "Jaleko Management System";
export const MAKER_WEB_ADDRESS = "jaleko.co.tz";
export const SUPPORT_EMAIL = "msaada@jaleko.co.tz";

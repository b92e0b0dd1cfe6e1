#pragma once
// The lower-case form of one Unicode character, by the system's character tables.

namespace ferno {

// The character itself when it has no lower-case form (or the tables are missing, where only
// A-Z are lowered).
char32_t lower_case(char32_t code_point);

}  // namespace ferno

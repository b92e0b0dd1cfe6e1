import "../foundation/base.css";
// Before everything else, so that the first command goes out before the screens are evaluated.
import "../foundation/sendFirstCommand";
import { startApp } from "./startApp";

startApp();

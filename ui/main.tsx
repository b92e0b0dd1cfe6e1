import "./foundation/base.css";
import { startApp } from "./foundation/startApp";

startApp();

// The tests read chromium's screenshots with the page build's own PNG code.
export {decodePng, encodePng} from "../../apps/web/png.mjs";

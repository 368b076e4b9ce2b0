// The wheel as the PC's Up and Down: one arrow for each notch of the
// wheel, whatever unit the browser reports it in.
//
// A line or page delta (Firefox: 3 lines a notch) is one notch. Pixel
// deltas are added up until they make a notch (100 px, the smallest
// notch browsers report; 120 is common too): one arrow, and the rest of
// that event's travel is dropped, so that a notch of 100 to 199 px gives
// one arrow and never two, and a touchpad's small deltas give one arrow
// per notch's worth of travel. After an arrow, whatever comes within
// MIN_INTERVAL_MS (the pieces of one notch that some wheels and drivers
// split it into) gives none.

export const NOTCH_PX = 100;
export const MIN_INTERVAL_MS = 40;
const DOM_DELTA_PIXEL = 0;

export class WheelNotches {
  constructor() {
    this.travel = 0;        // pixels towards the next notch, in `direction`
    this.direction = 0;     // -1 up, 1 down
    this.lastArrowAt = -Infinity;
  }

  // The arrow one wheel event gives: -1 Up, 1 Down or 0. `time` in
  // milliseconds (the event's timeStamp).
  feed(deltaY, deltaMode, time) {
    if (!deltaY) return 0;
    const direction = Math.sign(deltaY);
    if (direction !== this.direction) {
      this.direction = direction;
      this.travel = 0;
    }
    if (deltaMode === DOM_DELTA_PIXEL) {
      this.travel += Math.abs(deltaY);
      if (this.travel < NOTCH_PX) return 0;
    }
    this.travel = 0;
    if (time - this.lastArrowAt < MIN_INTERVAL_MS) return 0;
    this.lastArrowAt = time;
    return direction;
  }
}

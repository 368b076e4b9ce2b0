// The page's icon: "QX" in the PC's own 8 x 16 glyphs, yellow on blue,
// each pixel doubled (32 x 32).

export const ICON_TEXT = 'QX';
export const ICON_FORE = [0xFF, 0xFF, 0x55];
export const ICON_BACK = [0x00, 0x00, 0xAA];

// `glyph(c)` gives the 16 rows of character c (bit 7 leftmost).
export function setIcon(glyph) {
  const canvas = document.createElement('canvas');
  canvas.width = canvas.height = 32;
  const context = canvas.getContext('2d');
  const image = context.createImageData(32, 32);
  for (let i = 0; i < ICON_TEXT.length; i++) {
    const rows = glyph(ICON_TEXT.charCodeAt(i));
    for (let y = 0; y < 32; y++)
      for (let x = 0; x < 16; x++) {
        const on = rows[y >> 1] & (0x80 >> (x >> 1));
        const at = (y * 32 + i * 16 + x) * 4;
        image.data.set(on ? ICON_FORE : ICON_BACK, at);
        image.data[at + 3] = 0xFF;
      }
  }
  context.putImageData(image, 0, 0);
  document.querySelector('link[rel=icon]').href = canvas.toDataURL('image/png');
}

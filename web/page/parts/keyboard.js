// Typed bytes, waiting for the program: the queue that the module's
// waits and takes read.

const encoder = new TextEncoder();

class Keyboard {
  constructor() {
    this.bytes = [];     // Uint8Arrays not yet taken
    this.count = 0;      // bytes in them, however large a paste
    this.wake = null;    // resolves the program's wait
  }

  push(bytes) {
    if (bytes.length === 0) return;
    this.bytes.push(bytes);
    this.count += bytes.length;
    if (this.wake) this.wake();
  }

  available() {
    return this.count;
  }

  // Resolves with the number of bytes there, as soon as there are some,
  // or with 0 once timeoutMs passes (a negative timeout waits for ever).
  waitInput(timeoutMs) {
    const now = this.available();
    if (now > 0 || timeoutMs === 0) return Promise.resolve(now);
    return new Promise((resolve) => {
      let timer = null;
      const done = () => {
        this.wake = null;
        resolve(this.available());
      };
      this.wake = () => {
        if (timer !== null) clearTimeout(timer);
        done();
      };
      if (timeoutMs > 0) timer = setTimeout(done, timeoutMs);
    });
  }

  readInput(into) {
    let n = 0;
    while (this.bytes.length > 0 && n < into.length) {
      const first = this.bytes[0];
      const count = Math.min(first.length, into.length - n);
      into.set(first.subarray(0, count), n);
      n += count;
      if (count === first.length) this.bytes.shift();
      else this.bytes[0] = first.subarray(count);
    }
    this.count -= n;
    return n;
  }

  discardInput() {
    this.bytes = [];
    this.count = 0;
  }
}

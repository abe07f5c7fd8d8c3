// The page side of the sound output (WebAudioOutput.cpp): an AudioContext at
// the library's mix rate, and our own AudioWorklet that plays blocks the page
// renders ahead of it. Where a page cannot run worklets, a ScriptProcessorNode
// pulls the blocks itself.
//
// For tests: with Module.toviAudioRecordSeconds set before the stream opens,
// the first that many seconds written into the audio graph are kept, as
// interleaved stereo, in Module.toviAudioRecording once complete.
mergeInto(LibraryManager.library, {
  $ToviAudio: {
    streams: {},
    nextHandle: 1,
    // Blocks of this many frames travel to the worklet; this many are kept
    // queued ahead of what it plays (about 0.2 s at 32 kHz).
    chunkFrames: 1024,
    queuedChunks: 6,

    // Runs in the audio thread's own scope: it knows nothing of the program.
    processorSource: function () {
      class ToviStream extends AudioWorkletProcessor {
        constructor() {
          super();
          this.chunks = [];
          this.offset = 0;
          this.stopped = false;
          this.recording = null;
          this.recorded = 0;
          this.port.onmessage = (event) => {
            const message = event.data;
            if (message.chunk) this.chunks.push(message.chunk);
            if (message.record) this.recording = new Float32Array(message.record * 2);
            if (message.stop) this.stopped = true;
          };
        }

        process(inputs, outputs) {
          const left = outputs[0][0];
          const right = outputs[0][1];
          let at = 0;
          while (at < left.length) {
            const chunk = this.chunks[0];
            if (!chunk) {
              // Nothing rendered yet (or the page stalled): silence.
              left.fill(0, at);
              right.fill(0, at);
              break;
            }
            const count = Math.min(left.length - at, chunk.length / 2 - this.offset);
            for (let i = 0; i < count; ++i) {
              const sample = 2 * (this.offset + i);
              left[at + i] = chunk[sample];
              right[at + i] = chunk[sample + 1];
              if (this.recording && this.recorded < this.recording.length) {
                this.recording[this.recorded++] = chunk[sample];
                this.recording[this.recorded++] = chunk[sample + 1];
              }
            }
            at += count;
            this.offset += count;
            if (this.offset * 2 === chunk.length) {
              this.chunks.shift();
              this.offset = 0;
              this.port.postMessage({ used: chunk }, [chunk.buffer]);
            }
          }
          if (this.recording && this.recorded === this.recording.length) {
            this.port.postMessage({ recording: this.recording }, [this.recording.buffer]);
            this.recording = null;
          }
          return !this.stopped;
        }
      }
      registerProcessor('tovi-stream', ToviStream);
    },

    // The next `frames` frames from the program, copied into `into`.
    pull: function (stream, into, frames) {
      const pointer = _toviAudioRender(stream.output, frames) >> 2;
      into.set(HEAPF32.subarray(pointer, pointer + frames * 2));
    },

    keep: function (recording) {
      Module['toviAudioRecording'] = recording;
    },

    feed: function (stream) {
      while (!stream.closed && stream.queued < ToviAudio.queuedChunks) {
        const chunk = stream.spare.pop() || new Float32Array(ToviAudio.chunkFrames * 2);
        ToviAudio.pull(stream, chunk, ToviAudio.chunkFrames);
        stream.node.port.postMessage({ chunk: chunk }, [chunk.buffer]);
        ++stream.queued;
      }
    },

    startWorklet: function (stream) {
      const source = '(' + ToviAudio.processorSource.toString() + ')();';
      // A data URL, not a blob: a page opened from disk may load only the former.
      const url = 'data:text/javascript;charset=utf-8,' + encodeURIComponent(source);
      return stream.context.audioWorklet.addModule(url).then(function () {
        if (stream.closed) return;
        const node = new AudioWorkletNode(stream.context, 'tovi-stream', {
          numberOfInputs: 0, numberOfOutputs: 1, outputChannelCount: [2],
        });
        stream.node = node;
        node.port.onmessage = function (event) {
          const message = event.data;
          if (message.used) {
            --stream.queued;
            stream.spare.push(message.used);
            ToviAudio.feed(stream);
          }
          if (message.recording) ToviAudio.keep(message.recording);
        };
        if (stream.recordFrames) node.port.postMessage({ record: stream.recordFrames });
        ToviAudio.feed(stream);
        node.connect(stream.context.destination);
      });
    },

    startScriptProcessor: function (stream) {
      const node = stream.context.createScriptProcessor(ToviAudio.chunkFrames, 0, 2);
      const block = new Float32Array(ToviAudio.chunkFrames * 2);
      let recording = stream.recordFrames ? new Float32Array(stream.recordFrames * 2) : null;
      let recorded = 0;
      node.onaudioprocess = function (event) {
        const left = event.outputBuffer.getChannelData(0);
        const right = event.outputBuffer.getChannelData(1);
        if (stream.closed) {
          left.fill(0);
          right.fill(0);
          return;
        }
        ToviAudio.pull(stream, block, left.length);
        for (let i = 0; i < left.length; ++i) {
          left[i] = block[2 * i];
          right[i] = block[2 * i + 1];
        }
        if (recording) {
          const count = Math.min(left.length * 2, recording.length - recorded);
          recording.set(block.subarray(0, count), recorded);
          recorded += count;
          if (recorded === recording.length) {
            ToviAudio.keep(recording);
            recording = null;
          }
        }
      };
      stream.node = node;
      node.connect(stream.context.destination);
    },
  },

  toviAudioOpen__deps: ['$ToviAudio'],
  toviAudioOpen: function (output, rate, blockFrames) {
    const AudioContextClass = typeof window !== 'undefined' && (window.AudioContext || window.webkitAudioContext);
    if (!AudioContextClass || blockFrames < ToviAudio.chunkFrames) return 0;
    let context;
    try {
      // At the library's own rate: the browser resamples for the device, and
      // the stream holds exactly the samples the library rendered.
      context = new AudioContextClass({ sampleRate: rate });
    } catch (error) {
      return 0;
    }
    const seconds = Module['toviAudioRecordSeconds'];
    const stream = {
      output: output, context: context, node: null, queued: 0, spare: [], closed: false,
      recordFrames: seconds > 0 ? Math.round(seconds * rate) : 0,
    };
    const handle = ToviAudio.nextHandle++;
    ToviAudio.streams[handle] = stream;
    // Started from the click that started the intro; resumed in case the
    // browser made it suspended.
    if (context.state === 'suspended') context.resume().catch(function () {});
    if (context.audioWorklet && typeof AudioWorkletNode !== 'undefined') {
      ToviAudio.startWorklet(stream).catch(function () {
        if (!stream.closed) ToviAudio.startScriptProcessor(stream);
      });
    } else {
      ToviAudio.startScriptProcessor(stream);
    }
    return handle;
  },

  toviAudioClose__deps: ['$ToviAudio'],
  toviAudioClose: function (handle) {
    const stream = ToviAudio.streams[handle];
    if (!stream) return;
    delete ToviAudio.streams[handle];
    stream.closed = true;
    if (stream.node) {
      if (stream.node.port) stream.node.port.postMessage({ stop: true });
      stream.node.disconnect();
    }
    stream.context.close().catch(function () {});
  },
});

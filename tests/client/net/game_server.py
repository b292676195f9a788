"""A game server for the network tests, written apart from the client's framing and cipher code.

Usage: game_server.py PORT. It checks the counter and check sum of every frame, and then acts on the message type.
"""
import socket
import socketserver
import struct
import sys
import time
import zlib

FIRST_PART, NEXT_PART, PUBLIC_KEY, SESSION_KEY = 32752, 32753, 32760, 32761
ECHO, SEND_SPLIT, SEND_OVERSIZE, SEND_DAMAGED, TRICKLE, RESET, SEND_THREE = range(1, 8)
COMPRESSED = 1 << 31
MASK = 0xFFFFFFFF
KEY = bytes(range(16))  # Its first byte is zero, so as an integer it is one byte short.


def modbus_crc(data):
    crc = 0xFFFF
    for byte in data:
        crc ^= byte
        for _ in range(8):
            crc = (crc >> 1) ^ 0xA001 if crc & 1 else crc >> 1
    return crc


def xtea(data, decrypt=False):
    key, delta, out = struct.unpack(">4I", KEY), 0x9E3779B9, b""
    whole = len(data) - len(data) % 8
    for v0, v1 in struct.iter_unpack(">2I", data[:whole]):
        for cycle in reversed(range(8)) if decrypt else range(8):
            before, after = delta * cycle & MASK, delta * (cycle + 1) & MASK
            if decrypt:
                v1 = v1 - ((((v0 << 4) ^ (v0 >> 5)) + v0) ^ (after + key[after >> 11 & 3])) & MASK
                v0 = v0 - ((((v1 << 4) ^ (v1 >> 5)) + v1) ^ (before + key[before & 3])) & MASK
            else:
                v0 = v0 + ((((v1 << 4) ^ (v1 >> 5)) + v1) ^ (before + key[before & 3])) & MASK
                v1 = v1 + ((((v0 << 4) ^ (v0 >> 5)) + v0) ^ (after + key[after >> 11 & 3])) & MASK
        out += struct.pack(">2I", v0, v1)
    return out + data[whole:]


def frame(kind, payload, seq=0):
    return struct.pack("<HHI", len(payload), kind, seq) + payload


def deflate(data):
    packer = zlib.compressobj(wbits=-15)
    return packer.compress(data) + packer.flush()


class Session(socketserver.StreamRequestHandler):
    disable_nagle_algorithm = True
    encrypted = False

    def seal(self, payload):
        return xtea(payload) if self.encrypted else payload

    def message(self, kind, payload, seq=0):
        return frame(kind, self.seal(payload), seq)

    def handle(self):
        counter = 0
        while len(header := self.rfile.read(8)) == 8:
            length, kind, crc, number = struct.unpack("<HH2sH", header)
            payload = self.rfile.read(length)
            counter += 1
            if number != counter or crc != struct.pack(">H", modbus_crc(payload) if payload else 0):
                self.wfile.write(self.message(999, b"bad counter or check sum"))
            elif kind == RESET:
                self.connection.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
                self.connection.close()
                return
            elif kind == PUBLIC_KEY:
                self.exchange_keys(payload)
            else:
                self.act(kind, xtea(payload, decrypt=True) if self.encrypted else payload)

    def exchange_keys(self, payload):
        if payload == b"\x0a\x1a":
            return
        (size,) = struct.unpack_from("<H", payload)
        assert (size, len(payload)) == (128, 134)
        modulus, exponent = int.from_bytes(payload[2:-4], "big"), int.from_bytes(payload[-4:], "big")
        self.wfile.write(frame(SESSION_KEY, pow(int.from_bytes(KEY, "big"), exponent, modulus).to_bytes(size, "big")))
        self.encrypted = True

    def act(self, kind, payload):
        send = self.wfile.write
        if kind == ECHO:
            send(self.message(100, payload))
        elif kind == SEND_SPLIT:
            whole = self.seal(deflate(payload))
            third = len(whole) // 3
            send(frame(FIRST_PART, struct.pack("<HHIi", 0, 200, COMPRESSED, len(whole)) + whole[:third]))
            send(self.message(201, b"in between"))
            send(frame(NEXT_PART, whole[third:2 * third]) + frame(NEXT_PART, whole[2 * third:]))
        elif kind == SEND_OVERSIZE:
            send(self.message(300, b"last words") + struct.pack("<HHI", 65513, 301, 0))
        elif kind == SEND_DAMAGED:
            send(self.message(400, b"\xff not deflated", COMPRESSED) + self.message(401, b"still here"))
        elif kind == TRICKLE:
            for byte in self.message(0, b"dropped") + self.message(500, payload):
                send(bytes([byte]))
                time.sleep(0.002)
        elif kind == SEND_THREE:
            send(b"".join(self.message(600 + i, b"") for i in range(3)))


socketserver.ThreadingTCPServer(("127.0.0.1", int(sys.argv[1])), Session).serve_forever()

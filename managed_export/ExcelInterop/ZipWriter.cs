// Writes a zip container (the package of an xlsx file): deflated entries, each with a local
// header, then the central directory and its end record. Little-endian throughout.
//
// Local header (30 bytes + name): signature 0x04034b50, version needed 20, flags 0,
// method 8 (deflate), DOS time, DOS date, CRC-32, compressed size, uncompressed size,
// name length, extra length 0. The central record (46 bytes + name) repeats these with the
// local header's offset; the end record (22 bytes) gives the entry count and the directory's
// size and offset.
using System;
using System.Collections.Generic;
using System.IO;
using System.IO.Compression;
using System.Text;

namespace ExcelInterop
{
    internal class ZipWriter
    {
        private struct Entry
        {
            public byte[] Name;
            public uint Crc;
            public uint CompressedSize;
            public uint Size;
            public uint Offset;
        }

        private readonly Stream _out;
        private readonly List<Entry> _entries = new List<Entry>();
        private readonly ushort _dosTime;
        private readonly ushort _dosDate;

        public ZipWriter(Stream output, DateTime stamp)
        {
            _out = output;
            _dosTime = (ushort)((stamp.Hour << 11) | (stamp.Minute << 5) | (stamp.Second / 2));
            _dosDate = (ushort)(((Math.Max(stamp.Year, 1980) - 1980) << 9) | (stamp.Month << 5) | stamp.Day);
        }

        public void Add(string name, byte[] data)
        {
            Entry entry = new Entry();
            entry.Name = Encoding.ASCII.GetBytes(name);
            entry.Crc = Crc32.Of(data);
            entry.Size = (uint)data.Length;
            entry.Offset = (uint)_out.Position;
            byte[] packed = Deflate(data);
            entry.CompressedSize = (uint)packed.Length;
            BinaryWriter w = new BinaryWriter(_out);
            w.Write(0x04034b50u);
            WriteCommon(w, entry);
            w.Write((ushort)0);
            w.Write(entry.Name);
            w.Write(packed);
            w.Flush();
            _entries.Add(entry);
        }

        // Writes the central directory; the stream then holds a complete container.
        public void Finish()
        {
            BinaryWriter w = new BinaryWriter(_out);
            uint directoryOffset = (uint)_out.Position;
            foreach (Entry entry in _entries)
            {
                w.Write(0x02014b50u);
                w.Write((ushort)20);        // made by
                WriteCommon(w, entry);
                w.Write((ushort)0);         // extra length
                w.Write((ushort)0);         // comment length
                w.Write((ushort)0);         // disk number
                w.Write((ushort)0);         // internal attributes
                w.Write(0u);                // external attributes
                w.Write(entry.Offset);
                w.Write(entry.Name);
            }
            uint directorySize = (uint)_out.Position - directoryOffset;
            w.Write(0x06054b50u);
            w.Write((ushort)0);
            w.Write((ushort)0);
            w.Write((ushort)_entries.Count);
            w.Write((ushort)_entries.Count);
            w.Write(directorySize);
            w.Write(directoryOffset);
            w.Write((ushort)0);
            w.Flush();
        }

        // From "version needed" to "name length", shared by local and central headers.
        private void WriteCommon(BinaryWriter w, Entry entry)
        {
            w.Write((ushort)20);
            w.Write((ushort)0);
            w.Write((ushort)8);
            w.Write(_dosTime);
            w.Write(_dosDate);
            w.Write(entry.Crc);
            w.Write(entry.CompressedSize);
            w.Write(entry.Size);
            w.Write((ushort)entry.Name.Length);
        }

        private static byte[] Deflate(byte[] data)
        {
            MemoryStream packed = new MemoryStream();
            using (DeflateStream deflate = new DeflateStream(packed, CompressionMode.Compress, true))
                deflate.Write(data, 0, data.Length);
            return packed.ToArray();
        }
    }
}

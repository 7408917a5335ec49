// The local date that names a saved workbook. Tests set a fixed date; otherwise it is today.
using System;

namespace Tabrix
{
    internal static class ExportClock
    {
        private static readonly object Lock = new object();
        private static bool _fixed;
        private static DateTime _fixedNow;

        public static DateTime Now
        {
            get
            {
                lock (Lock) return _fixed ? _fixedNow : DateTime.Now;
            }
        }

        public static void Fix(DateTime now)
        {
            lock (Lock)
            {
                _fixed = true;
                _fixedNow = now;
            }
        }

        public static void Release()
        {
            lock (Lock) _fixed = false;
        }
    }
}

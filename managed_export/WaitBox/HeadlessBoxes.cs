// The wait boxes shown while there is no display: each is only a title and a signal that
// CloseWindow sets, so closing a box by its title works the same with or without a display.
using System.Collections.Generic;
using System.Threading;

namespace WaitBoxes
{
    public static class HeadlessBoxes
    {
        private static readonly object Lock = new object();
        private static readonly List<HeadlessBox> Open = new List<HeadlessBox>();

        // Closes the oldest open box with this title; false when there is none.
        public static bool Close(string title)
        {
            lock (Lock)
            {
                foreach (HeadlessBox box in Open)
                    if (box.Title == title)
                    {
                        Open.Remove(box);
                        box.Released.Set();
                        return true;
                    }
            }
            return false;
        }

        // Titles of the boxes open now, oldest first.
        public static string[] OpenTitles
        {
            get
            {
                lock (Lock)
                {
                    string[] titles = new string[Open.Count];
                    for (int i = 0; i < Open.Count; i++) titles[i] = Open[i].Title;
                    return titles;
                }
            }
        }

        internal static HeadlessBox Add(string title)
        {
            HeadlessBox box = new HeadlessBox(title);
            lock (Lock) Open.Add(box);
            return box;
        }

        internal static void Remove(HeadlessBox box)
        {
            lock (Lock) Open.Remove(box);
        }
    }

    internal class HeadlessBox
    {
        public readonly string Title;
        public readonly ManualResetEvent Released = new ManualResetEvent(false);

        public HeadlessBox(string title)
        {
            Title = title;
        }
    }
}

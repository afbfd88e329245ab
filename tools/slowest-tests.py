#!/usr/bin/env python3
"""Prints the slowest tests of the last test run, from the Google Test
reports each test program writes (build/test-results/*.xml).
    tools/slowest-tests.py [REPORT_FOLDER] [COUNT]   (default build/test-results 20)
"""
import glob
import os
import sys
import xml.etree.ElementTree as ElementTree

folder = sys.argv[1] if len(sys.argv) > 1 else "build/test-results"
count = int(sys.argv[2]) if len(sys.argv) > 2 else 20

times = []
for report in glob.glob(os.path.join(folder, "*.xml")):
    try:
        root = ElementTree.parse(report).getroot()
    except ElementTree.ParseError:
        continue  # a program that crashed leaves no report, or half of one
    for case in root.iter("testcase"):
        if case.get("result", "completed") == "completed" and case.get("status", "run") == "run":
            times.append((float(case.get("time", "0")), case.get("classname", "") + "." + case.get("name", "")))

times.sort(reverse=True)
if times:
    print(f"Slowest {min(count, len(times))} of {len(times)} tests (seconds):")
    for seconds, name in times[:count]:
        print(f"  {seconds:7.2f}  {name}")
